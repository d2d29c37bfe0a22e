// The phone's share sheet: the game hands it a subject, a text and a link, and hears back whether
// the player shared it and through which app. This stand-in shows what was shared on a panel drawn
// by the game over the scene (the template "SharePanel", a SharePanel), with a close button; where
// the front end gave a clipboard (`clipboardWriter`, the window) the text and link go onto it
// first, to paste into any app. The sheet answers "not reported" when its panel closes (or goes
// with its scene); a scene without the template answers at once.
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
    static constexpr const char* kPanelTemplate = "SharePanel";
    static void share(ShareRequest request);
    static std::function<void(const std::string&)> clipboardWriter;
};

}  // namespace kv
