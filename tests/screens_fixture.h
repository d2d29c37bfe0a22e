// A small world for the level-screen tests: an in-memory store, a main camera, a scene builder
// that records which scenes were asked for, and pointer presses at world points.
#pragma once
#include <gtest/gtest.h>

#include "player_input.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"

class ScreensWorld : public ::testing::Test, public PlayerInput<ScreensWorld> {
    friend class PlayerInput<ScreensWorld>;  // drives `world`

protected:
    kv::World world;
    std::vector<std::string> loads;  // every scene built since the test began, reloads included

    void SetUp() override {
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        world.setSceneBuilder([this](kv::World&, const std::string& scene, std::string&) {
            loads.push_back(scene);
            return true;
        });
        world.time().targetFrameRate = 50;
        std::string err;
        world.loadSceneNow("Level", err);
        loads.clear();
        // Kept across the scene loads the buttons ask for, so a test can go on after one.
        kv::ObjectRef cam = world.create("Main Camera");
        world.dontDestroyOnLoad(cam);
        cam->tag = "MainCamera";
        cam->transform.setPosition({0, 0, -10});
        cam->addComponent<kv::Camera>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    void seconds(float s) { frames(static_cast<int>(s * world.time().targetFrameRate + 0.5f)); }

    kv::ObjectRef keep(kv::ObjectRef o) {
        world.dontDestroyOnLoad(o);
        return o;
    }

    kv::ObjectRef boxAt(const std::string& name, const kv::Vec3& at) {
        kv::ObjectRef o = world.create(name);
        o->transform.setPosition(at);
        o->addComponent<kv::BoxCollider>();
        return o;
    }
};
