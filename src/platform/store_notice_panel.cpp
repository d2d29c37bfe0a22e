#include "store_notice_panel.h"

#include "world.h"

namespace kv {

PerWorld<CompRef<StoreNoticePanel>> StoreNoticePanel::onScreen;

void StoreNoticePanel::bindFields(FieldBinder<StoreNoticePanel>& b) {
    using C = StoreNoticePanel;
    b.field("messageLabel", &C::messageLabel).field("shown", &C::shown).field("waiting", &C::waiting);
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
            if (made) world.destroyImmediate(made);
            return;
        }
        onScreen = panel->objectRef();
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
    if (shown.empty())
        show(keyOf(n));
    else
        waiting.push_back(keyOf(n));
}

void StoreNoticePanel::show(const TextKey& key) {
    shown.push_back(key);
    if (auto* l = messageLabel.get()) l->showKey(key);
}

void StoreNoticePanel::OnOkClicked() {
    if (waiting.empty()) {
        world().destroy(objectRef());
        return;
    }
    const TextKey next = waiting.front();
    waiting.erase(waiting.begin());
    show(next);
}

void StoreNoticePanel::onDestroy() {
    if (onScreen->get() == this) onScreen.get() = {};
}

KV_REGISTER_COMPONENT(StoreNoticePanel)

}  // namespace kv
