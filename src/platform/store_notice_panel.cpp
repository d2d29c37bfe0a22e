#include "store_notice_panel.h"

#include "world.h"

namespace kv {

PerWorld<CompRef<StoreNoticePanel>> StoreNoticePanel::onScreen;

void StoreNoticePanel::bindFields(FieldBinder<StoreNoticePanel>& b) {
    using C = StoreNoticePanel;
    b.field("messageLabel", &C::messageLabel)
        .field("movedAside", &C::movedAside)
        .field("journalDamaged", &C::journalDamaged)
        .field("rebuilt", &C::rebuilt)
        .field("impossibleValues", &C::impossibleValues)
        .field("diskFull", &C::diskFull)
        .field("inUseElsewhere", &C::inUseElsewhere)
        .field("cannotSave", &C::cannotSave)
        .field("readOnly", &C::readOnly)
        .field("savedAgain", &C::savedAgain)
        .field("shown", &C::shown);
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

const std::string& StoreNoticePanel::textOf(StoreNotice n) const {
    switch (n) {
    case StoreNotice::MovedAside: return movedAside;
    case StoreNotice::JournalDamaged: return journalDamaged;
    case StoreNotice::Rebuilt: return rebuilt;
    case StoreNotice::ImpossibleValues: return impossibleValues;
    case StoreNotice::DiskFull: return diskFull;
    case StoreNotice::InUseElsewhere: return inUseElsewhere;
    case StoreNotice::CannotSave: return cannotSave;
    case StoreNotice::ReadOnly: return readOnly;
    case StoreNotice::SavedAgain: return savedAgain;
    }
    return cannotSave;
}

void StoreNoticePanel::add(StoreNotice n) {
    shown.push_back(textOf(n));
    std::string all;
    for (const std::string& line : shown) all += (all.empty() ? "" : "\n") + line;
    if (auto* l = messageLabel.get()) l->text = all;
}

void StoreNoticePanel::OnOkClicked() { world().destroy(objectRef()); }

void StoreNoticePanel::onDestroy() {
    if (onScreen->get() == this) onScreen.get() = {};
}

KV_REGISTER_COMPONENT(StoreNoticePanel)

}  // namespace kv
