// The share sheet's panel: what the player shares (subject, text, store link), a line saying it
// is on the clipboard where it went there, and a close button. One panel at a time: a second
// share replaces the first. The share sheet hears back when the panel closes or goes with its
// scene. It sits on the root of its template.
#pragma once
#include <string>

#include "component.h"
#include "fields.h"
#include "object.h"
#include "one_on_screen.h"
#include "share_sheet.h"
#include "ui.h"

namespace kv {

class SharePanel : public Component, public OneOnScreen<SharePanel> {
    KV_COMPONENT(SharePanel)
public:
    CompRef<UILabel> subjectLabel;
    CompRef<UILabel> textLabel;
    CompRef<UILabel> linkLabel;
    CompRef<UILabel> noteLabel;
    TextKey copiedNote{"share.copied"};
    // What is shown.
    std::string subject, text, link;
    bool copied = false;
    static void bindFields(FieldBinder<SharePanel>& b);

    void show(ShareRequest request, bool onClipboard);
    void OnCloseClicked();
    void onDestroy() override;

private:
    void answer();
    ShareRequest request_;
};

}  // namespace kv
