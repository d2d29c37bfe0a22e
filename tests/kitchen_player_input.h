// Plays the level of the scene in a World with a kitchen's own player, the way a finger would:
// each of its gestures is a press, twelve moves and a release through the input layer, one frame
// each, then fifteen frames for the kitchen to answer.
#pragma once
#include "app/autoplay.h"
#include "level/MainGameController.h"
#include "platform/engine.h"

inline void playLevelByGestures(kv::World& w, kv::KitchenPlayer& player, int maxGestures) {
    auto send = [&](kv::InputEvent::Kind kind, kv::Vec2 at) {
        w.input().queue(kv::InputEvent{kind, at, ""});
        w.step();
    };
    for (int gestures = 0; gestures < maxGestures && !MainGameController::gameIsFinished; ++gestures) {
        kv::Gesture g;
        if (!player.nextGesture(w, g)) {
            for (int f = 0; f < 10; ++f) w.step();
            continue;
        }
        send(kv::InputEvent::Kind::MouseDown, g.from);
        for (int i = 1; i <= 12; ++i)
            send(kv::InputEvent::Kind::MouseMove,
                 {g.from.x + (g.to.x - g.from.x) * i / 12, g.from.y + (g.to.y - g.from.y) * i / 12});
        send(kv::InputEvent::Kind::MouseUp, g.to);
        for (int f = 0; f < 15; ++f) w.step();
    }
}
