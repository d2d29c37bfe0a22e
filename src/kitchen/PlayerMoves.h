// What every kitchen's model player does alike when it looks at the screen and moves the finger:
// which objects a press can reach, the components on show, drags between world points, the intro's
// wall, what the level sells, and the shelves kept full. The kitchens' players (src/themes/) use
// these and add what only their kitchen knows.
#pragma once
#include <string>
#include <vector>

#include "kitchen/KitchenPlayer.h"
#include "platform/engine.h"

namespace kv {

// An object a press can reach: active, with an enabled box collider.
bool pressable(const GameObject& g);

// The intro's wall still stands over the kitchen: nothing can be pressed yet.
bool introWallUp(World& w);

// The component of a kind (the first) of every active object that has one, enabled or not, in
// scene order. From the World's index by class: a look costs what it finds, not the scene.
template <class T>
std::vector<T*> onActive(World& w) {
    std::vector<T*> out;
    for (GameObject* g : w.objectsWith<T>())
        if (g->activeInHierarchy())
            if (auto* c = g->getComponent<T>()) out.push_back(c);
    return out;
}

// Every component of a kind on show (active and enabled), in scene order.
template <class T>
std::vector<T*> onShow(World& w) {
    std::vector<T*> out = onActive<T>(w);
    std::erase_if(out, [](const T* c) { return !c->enabled(); });
    return out;
}

// The world point of a component's object.
inline Vec3 where(const Component& c) { return c.transform().position(); }

// The gesture of a drag between two world points (a tap where they are the same), the finger
// staying down `hold` seconds at the end; false when the scene has no camera to aim with.
bool worldDrag(const Vec3& from, const Vec3& to, const std::string& what, Gesture& out, float hold = 0);

// Whether the level's customers may wish for a product at all.
bool offeredInLevel(int product);

// A press on the first free place of a shelf that can be pressed (nothing lies there to catch
// the press); false when every shelf is full or still bringing an item in. Given `onlyFor`, only
// a shelf of one of those products none of which lies ready (a careless player fetches an item
// when its order needs it).
bool refillShelf(World& w, Gesture& out, const std::vector<int>* onlyFor = nullptr);

}  // namespace kv
