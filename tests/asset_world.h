// A world on an asset library, the game's own or a fixture's (a folder below tests/fixtures/): an
// in-memory store, 50 frames a second and the scene loader over the library; frames and seconds
// of play, and objects found by name.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kitchen/KitchenPlayer.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"

class AssetWorld : public ::testing::Test {
protected:
    kv::World world;
    kv::Assets assets;

    AssetWorld() = default;  // the game's own assets
    explicit AssetWorld(const char* fixtureFolder) : assets{std::string(KV_TEST_DIR) + "/fixtures/" + fixtureFolder} {}

    void SetUp() override {
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        world.time().targetFrameRate = 50;
        std::string err;
        ASSERT_TRUE(assets.load(err)) << err;
        kv::installSceneLoader(world, assets);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    void seconds(float s) { frames(static_cast<int>(s * world.time().targetFrameRate + 0.5f)); }

    kv::GameObject& obj(const std::string& name) {
        kv::GameObject* g = world.find(name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    kv::Vec3 at(const std::string& name) { return obj(name).transform.position(); }
    int count(const std::string& name) { return static_cast<int>(world.findAllNamed(name).size()); }

    // A tap on a widget, by name, where the player sees it: a press, a frame, the release and two
    // frames for what it opens.
    void tapWidget(const std::string& name) {
        kv::Vec2 p;
        ASSERT_TRUE(kv::screenPointOfWidget(world, name, p)) << name << " in " << world.activeScene();
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::MouseDown, p, ""});
        world.step();
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::MouseUp, p, ""});
        frames(2);
    }
};
