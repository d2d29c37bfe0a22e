// How the menus tell a player what is locked and what opens it.
//
// The note a menu shows when a tap finds something locked: what opens it ("Win restaurant level
// 30"), for a few seconds over the screen. It lives on the scene object named "LockNote", whose
// `card` (the picture with the `label`) is shown only while there is something to say.
#pragma once
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class LockNote : public kv::Component {
    KV_COMPONENT(LockNote)
public:
    kv::ObjectRef card;
    kv::CompRef<kv::UILabel> label;
    float seconds = 2.5f;  // how long a note stays
    static void bindFields(kv::FieldBinder<LockNote>& b);

    void start() override;
    void show(const kv::LocalText& text);
    // Shows the text on the scene's note; nothing in a scene without one, or for an empty text.
    static void say(const kv::LocalText& text);

private:
    kv::Routine hideLater();
};

// A lock over a kitchen's card while none of its levels is open, with what opens the first one
// ("Win restaurant level 30") on its `label`. The card still leads to its map, which shows the
// levels locked.
class LockBadge : public kv::Component {
    KV_COMPONENT(LockBadge)
public:
    int theme = 1;
    kv::CompRef<kv::UILabel> label;
    static void bindFields(kv::FieldBinder<LockBadge>& b);

    void start() override;
};
