/*
 * Copies a share request into the panel's fields and labels, then holds its callback until the
 * panel closes or is destroyed; both paths go through answer(), so after a close the destruction
 * finds no callback left.
 */
#include "share_panel.h"

#include "world.h"

namespace kv {

void SharePanel::bindFields(FieldBinder<SharePanel>& b) {
    using C = SharePanel;
    b.field("subjectLabel", &C::subjectLabel)
        .field("textLabel", &C::textLabel)
        .field("linkLabel", &C::linkLabel)
        .field("noteLabel", &C::noteLabel)
        .field("copiedNote", &C::copiedNote)
        .field("subject", &C::subject)
        .field("text", &C::text)
        .field("link", &C::link)
        .field("copied", &C::copied);
    b.staticField("onScreen", &C::onScreen);
    b.method("OnCloseClicked", &C::OnCloseClicked);
}

void SharePanel::show(ShareRequest request, bool onClipboard) {
    // Closing the earlier panel answers its request before this one claims the screen; the test
    // against this keeps a panel shown again from destroying itself.
    if (SharePanel* earlier = onScreen->get(); earlier && earlier != this) earlier->OnCloseClicked();
    claimScreen();
    request_ = std::move(request);
    // Read from request_, as the parameter has been moved from.
    subject = request_.subject;
    text = request_.text;
    link = request_.link;
    copied = onClipboard;
    if (auto* l = subjectLabel.get()) l->text = subject;
    if (auto* l = textLabel.get()) l->text = text;
    if (auto* l = linkLabel.get()) l->text = link;
    if (auto* l = noteLabel.get()) l->showKey(copied ? copiedNote : TextKey{});
}

void SharePanel::OnCloseClicked() {
    answer();
    world().destroy(objectRef());
}

void SharePanel::onDestroy() {
    answer();
    releaseScreen();
}

// Once per panel: a phone's sheet seldom says whether the player went through with it.
void SharePanel::answer() {
    auto done = std::move(request_.onComplete);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly, and before
    // the call, in case the callback leads back here.
    request_.onComplete = nullptr;
    if (done) done(ShareResult::Unknown, "");
}

KV_REGISTER_COMPONENT(SharePanel)

}  // namespace kv
