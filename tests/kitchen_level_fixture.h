// A kitchen's real play scene played by a finger: the level world, the player's pointer, and the
// look-ups every kitchen suite makes (objects by name, components of a kind, a customer made to
// wish for one product).
#pragma once
#include <string>
#include <vector>

#include "level_fixture.h"
#include "player_input.h"

class KitchenLevel : public LevelWorld, public PlayerInput<KitchenLevel> {
    friend class PlayerInput<KitchenLevel>;  // drives `world`

protected:
    kv::GameObject& obj(const std::string& name) {
        kv::GameObject* g = world.find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    kv::Vec3 at(const std::string& name) { return obj(name).transform.position(); }
    template <class T>
    T& comp(const std::string& name) {
        return *obj(name).getComponent<T>();
    }
    // Every component of a kind in the scene, active or not.
    template <class T>
    std::vector<T*> every() {
        std::vector<T*> out;
        for (kv::GameObject* g : world.sceneObjects())
            if (auto* c = g->getComponent<T>()) out.push_back(c);
        return out;
    }
    // The first seated customer, made to wish for `product` alone.
    CustomerController* guestWanting(int product) {
        if (!until([&] { return firstSeated() != nullptr; }, 20)) return nullptr;
        CustomerController* c = firstSeated();
        c->customerNeeds.assign(1, product);
        return c;
    }
};
