// The kitchen test world: the fixture kitchen of tests/fixtures/kitchen (ten dispensers with ids
// 1 to 10 along the bottom, a grill, a hot-dog pan, two plates, the trash bin, a pan station, a
// tutorial hand and two customers), an in-memory store, and a player's pointer at world points.
#pragma once
#include <gtest/gtest.h>

#include "asset_world.h"
#include "player_input.h"

#include <string>

#include "core/Globals.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/PlateController.h"
#include "kitchen/ProductMover.h"
#include "kitchen/TrashBinController.h"
#include "level/MainGameController.h"
#include "platform/engine.h"
#include "tutorial/HelpHandController.h"

class KitchenWorld : public AssetWorld, public PlayerInput<KitchenWorld> {
    friend class PlayerInput<KitchenWorld>;  // drives `world`

protected:
    KitchenWorld() : AssetWorld("kitchen") {}

    // Loads the fixture kitchen for a theme and level, as a level button leaves the statics.
    void load(int theme = 1, int level = 1, bool tutorial = false) {
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        Globals::currentTheme = theme;
        Globals::currentLavel = level;
        Globals::buildProductList(theme);
        HelpHandController::isThisTutorial = tutorial;
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("kitchen", err)) << err;
        frames(1);
    }

    // A child (or "a/b" path) below a named object; found whether active or not.
    kv::GameObject& child(const std::string& parent, const std::string& path) {
        kv::GameObject* g = obj(parent).transform.find(path);
        EXPECT_NE(g, nullptr) << parent << "/" << path;
        return *g;
    }

    using PlayerInput<KitchenWorld>::drag;
    void drag(const std::string& from, const std::string& to) { drag(at(from), at(to)); }

    PlateController& plate(const std::string& name = "serverPlate_1") {
        return *obj(name).getComponent<PlateController>();
    }
    CookingDevice& device(const std::string& name) { return *obj(name).getComponent<CookingDevice>(); }

    // A raw patty dropped on the grill and cooked (3 s and a frame).
    void cookPatty() {
        drag("PattyDispenser", "Grill_1");
        seconds(3.1f);
    }
};
