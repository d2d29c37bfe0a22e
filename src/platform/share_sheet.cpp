#include "share_sheet.h"

#include <cstdio>

namespace kv {

std::function<void(const std::string&)> ShareSheet::clipboardWriter;

const char* shareResultName(ShareResult r) {
    switch (r) {
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        case ShareResult::Unknown: return "Unknown";
    }
    return "?";
}

void ShareSheet::share(const ShareRequest& request) {
    std::fprintf(stderr, "kavro: share \"%s\": %s %s\n", request.subject.c_str(), request.text.c_str(),
                 request.link.c_str());
    if (clipboardWriter) clipboardWriter(request.text + " " + request.link);
    if (request.onComplete) request.onComplete(ShareResult::Unknown, "");
}

}  // namespace kv
