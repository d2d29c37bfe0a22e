/*
 * Puts the store's waiting notices on one panel and steps through them with OK. showWaiting()
 * finds the panel on screen or clones one, and takes the notices from the store only once it has a
 * panel. add() appends to two parallel lists, and page is the index into them that showPage()
 * reads.
 */
#include "store_notice_panel.h"

#include "world.h"

namespace kv {

void StoreNoticePanel::bindFields(FieldBinder<StoreNoticePanel>& b) {
    using C = StoreNoticePanel;
    b.field("messageLabel", &C::messageLabel)
        .field("notices", &C::notices)
        .field("shown", &C::shown)
        .field("page", &C::page);
    b.staticField("onScreen", &C::onScreen);
    b.method("OnOkClicked", &C::OnOkClicked);
}

void StoreNoticePanel::showWaiting(World& world) {
    StoreNoticePanel* panel = onScreen->get();
    if (!panel) {
        GameObject* original = world.findTemplate(kTemplate);
        if (!original) return;  // they wait for a scene that can show them
        const ObjectRef made = world.instantiate(original->ref());
        panel = made ? made.get()->getComponentInChildren<StoreNoticePanel>() : nullptr;
        if (!panel) {
            // A clone without the component could show nothing, so it is removed at once.
            if (made) world.destroyImmediate(made);
            return;
        }
        panel->claimScreen();
        // It stays over the scenes that follow until the player has read it: the splash that
        // shows the notices of the opening moves on by itself.
        world.dontDestroyOnLoad(made);
    }
    for (StoreNotice n : world.store().takeNotices()) panel->add(n);
}

TextKey StoreNoticePanel::keyOf(StoreNotice n) {
    switch (n) {
    case StoreNotice::MovedAside: return {"store.movedAside"};
    case StoreNotice::JournalDamaged: return {"store.journalDamaged"};
    case StoreNotice::Rebuilt: return {"store.rebuilt"};
    case StoreNotice::ImpossibleValues: return {"store.impossibleValues"};
    case StoreNotice::DiskFull: return {"store.diskFull"};
    case StoreNotice::InUseElsewhere: return {"store.inUseElsewhere"};
    case StoreNotice::CannotSave: return {"store.cannotSave"};
    case StoreNotice::ReadOnly: return {"store.readOnly"};
    case StoreNotice::SavedAgain: return {"store.savedAgain"};
    }
    return {"store.cannotSave"};
}

void StoreNoticePanel::add(StoreNotice n) {
    notices.push_back(keyOf(n));
    // This text stays as resolved now, while the label gets the key and can be rewritten when the
    // language changes.
    shown.push_back(text(notices.back()));
    // Only the first notice is drawn on arrival; later ones must not replace what is being read.
    if (notices.size() == 1) showPage();
}

void StoreNoticePanel::showPage() {
    if (auto* l = messageLabel.get()) l->showKey(notices[static_cast<size_t>(page)]);
}

void StoreNoticePanel::OnOkClicked() {
    // With three notices, two presses move page to 1 and 2, and the third destroys the panel.
    if (static_cast<size_t>(page) + 1 >= notices.size()) {
        world().destroy(objectRef());
        return;
    }
    ++page;
    showPage();
}

void StoreNoticePanel::onDestroy() { releaseScreen(); }

KV_REGISTER_COMPONENT(StoreNoticePanel)

}  // namespace kv
