// Drives a fixture's World the way a player's finger does: pointer events at world points through
// the main camera, one frame per event. A fixture with a `world` member mixes it in:
//   class KitchenWorld : public ::testing::Test, public PlayerInput<KitchenWorld> { ... kv::World world; };
#pragma once
#include <string>

#include "platform/engine.h"

template <class Fixture>
class PlayerInput {
public:
    kv::Vec2 screenOf(const kv::Vec3& p) {
        const kv::Vec3 s = kv::Camera::main()->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    void pointer(kv::InputEvent::Kind kind, const kv::Vec3& p) {
        kv::World& w = static_cast<Fixture*>(this)->world;
        w.input().queue(kv::InputEvent{kind, screenOf(p), ""});
        w.step();
    }
    void press(const kv::Vec3& p) { pointer(kv::InputEvent::Kind::MouseDown, p); }
    void moveTo(const kv::Vec3& p) { pointer(kv::InputEvent::Kind::MouseMove, p); }
    void release(const kv::Vec3& p) { pointer(kv::InputEvent::Kind::MouseUp, p); }
    void tap(const kv::Vec3& p) {
        press(p);
        release(p);
    }
    // Press at one point, move to the other over a few frames, let go there.
    void drag(const kv::Vec3& from, const kv::Vec3& to, int steps = 5) {
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(kv::Vec3::lerp(from, to, static_cast<float>(i) / steps));
        release(to);
    }
    void key(const std::string& name, bool down) {
        kv::World& w = static_cast<Fixture*>(this)->world;
        w.input().queue(kv::InputEvent{down ? kv::InputEvent::Kind::KeyDown : kv::InputEvent::Kind::KeyUp, {}, name});
        w.step();
    }
};
