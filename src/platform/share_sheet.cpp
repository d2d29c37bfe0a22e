/*
 * Turns a share request into a log line, a clipboard copy where a writer is set, and a panel
 * instantiated from a template. The panel takes over the request and with it the duty to answer.
 * When no panel comes of it, the callback is answered here with Unknown.
 */
#include "share_sheet.h"

#include <cstdio>

#include "share_panel.h"
#include "world.h"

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

void ShareSheet::share(ShareRequest request) {
    std::fprintf(stderr, "kavro: share \"%s\": %s %s\n", request.subject.c_str(), request.text.c_str(),
                 request.link.c_str());
    const bool copied = static_cast<bool>(clipboardWriter);
    if (copied) clipboardWriter(request.text + " " + request.link);
    World& world = World::current();
    GameObject* original = world.findTemplate(kPanelTemplate);
    const ObjectRef made = original ? world.instantiate(original->ref()) : ObjectRef{};
    SharePanel* panel = made ? made.get()->getComponentInChildren<SharePanel>() : nullptr;
    if (!panel) {
        std::fprintf(stderr, "kavro: share sheet: scene \"%s\" has no template \"%s\" with a SharePanel; nothing shown\n",
                     world.activeScene().c_str(), kPanelTemplate);
        // An instance without a SharePanel has nothing to close it, so it is removed before the
        // answer goes out.
        if (made) world.destroyImmediate(made);
        if (request.onComplete) request.onComplete(ShareResult::Unknown, "");
        return;
    }
    panel->show(std::move(request), copied);
}

}  // namespace kv
