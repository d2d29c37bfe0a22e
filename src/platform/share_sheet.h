// The phone's share sheet: the game hands it a subject, a text and a link, and hears back whether
// the player shared it and through which app. Here the text and link go to the clipboard where
// the front end gave one (`clipboardWriter`), and the sheet answers at once "not reported".
#pragma once
#include <functional>
#include <string>

namespace kv {

enum class ShareResult { Shared, NotShared, Unknown };
const char* shareResultName(ShareResult r);

struct ShareRequest {
    std::string subject, text, link;
    std::function<void(ShareResult, const std::string& target)> onComplete;
};

class ShareSheet {
public:
    static void share(const ShareRequest& request);
    static std::function<void(const std::string&)> clipboardWriter;
};

}  // namespace kv
