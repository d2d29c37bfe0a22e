/*
 * LockNote::say finds the scene's note and passes the text to show, which fills the label, raises
 * the card and starts hideLater to lower it again. LockBadge decides once, in start, from
 * LevelUnlocks whether its object stays visible.
 */
#include "menus/LockNote.h"

#include "core/LevelUnlocks.h"
#include "core/Labels.h"

void LockNote::bindFields(kv::FieldBinder<LockNote>& b) {
    using C = LockNote;
    b.field("card", &C::card).field("label", &C::label).field("seconds", &C::seconds);
}

void LockNote::start() {
    if (kv::GameObject* c = card.get()) c->setActive(false);
}

void LockNote::show(const kv::LocalText& text) {
    setLabelKey(label.get(), text);
    if (kv::GameObject* c = card.get()) c->setActive(true);
    stopAllRoutines();  // a second tap keeps the note up for the whole time again
    // Started after the stop, which would otherwise cancel this wait as well. With seconds at 2.5,
    // a second tap at 2 s keeps the card up until 4.5 s.
    startRoutine(hideLater());
}

kv::Routine LockNote::hideLater() {
    co_await kv::WaitForSeconds{seconds};
    if (kv::GameObject* c = card.get()) c->setActive(false);
}

void LockNote::say(const kv::LocalText& text) {
    if (text.empty()) return;
    if (kv::GameObject* g = kv::find("LockNote"))
        if (auto* note = g->getComponent<LockNote>()) note->show(text);
}

void LockBadge::bindFields(kv::FieldBinder<LockBadge>& b) {
    b.field("theme", &LockBadge::theme).field("label", &LockBadge::label);
}

void LockBadge::start() {
    const bool locked = LevelUnlocks::openIn(theme) == 0;
    setLabelKey(label.get(), locked ? LevelUnlocks::whatOpens(theme, 1) : kv::LocalText{});
    gameObject().setActive(locked);
}

KV_REGISTER_COMPONENT(LockNote)
KV_REGISTER_COMPONENT(LockBadge)
