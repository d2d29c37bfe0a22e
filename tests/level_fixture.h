// A world running the real play scenes (or a small level fixture built from the same fragments):
// an in-memory store, the asset library and the scene loader, the level chosen through Globals and
// the store as the level buttons choose it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "customers/CustomerController.h"
#include "core/ProductManager.h"
#include "level/MainGameController.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scenario.h"
#include "platform/ui.h"
#include "tutorial/HelpHandController.h"

// Taps a scene's button or object at its screen point, a press and a release one frame each, as a
// finger does.
inline void tapObject(kv::World& world, const std::string& name) {
    kv::GameObject* g = world.find(name);
    ASSERT_NE(g, nullptr) << name;
    kv::Vec2 p;
    std::string err;
    ASSERT_TRUE(kv::screenPointOf(*g, p, err)) << err;
    for (kv::InputEvent::Kind kind : {kv::InputEvent::Kind::MouseDown, kv::InputEvent::Kind::MouseUp}) {
        world.input().queue({kind, p, ""});
        world.step();
    }
}

class LevelWorld : public ::testing::Test {
protected:
    kv::World world;
    kv::Assets assets;

    static std::string smallLevel() { return std::string(KV_TEST_DIR) + "/fixtures/scenes/level_small.json"; }

    void SetUp() override {
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        std::string err;
        ASSERT_TRUE(assets.load(err)) << err;
        kv::installSceneLoader(world, assets);
    }

    // Loads a scene for theme and level as a level button does (product table built, mode stored).
    void play(const std::string& scene, int theme, int level, const std::string& mode = "CAREER") {
        Globals::currentTheme = theme;
        Globals::currentLavel = level;
        Globals::buildProductList(theme);
        kv::Store::setString("gameMode", mode);
        std::string err;
        ASSERT_TRUE(world.loadSceneNow(scene, err)) << err;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
    void seconds(float s) { frames(static_cast<int>(s * 50 + 0.5f)); }
    // Steps frames until the condition holds; false when it did not within the time.
    bool until(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 50); ++i) {
            if (done()) return true;
            world.step();
        }
        return done();
    }

    MainGameController& driver() {
        kv::GameObject* g = kv::find("GameController");
        EXPECT_NE(g, nullptr);
        return *g->getComponent<MainGameController>();
    }
    std::vector<CustomerController*> customers() {
        std::vector<CustomerController*> out;
        for (kv::GameObject* g : kv::findAllWithTag("customer")) out.push_back(g->getComponent<CustomerController>());
        return out;
    }
    CustomerController* firstSeated() {
        for (CustomerController* c : customers())
            if (c->isAbleToRecieve && !c->isLeaving) return c;
        return nullptr;
    }
    // Serves a waiting customer's every open wish straight away, as a kitchen would hand them over.
    static void serveAll(CustomerController& c) {
        for (size_t i = 0; i < c.customerNeeds.size(); ++i) {
            int id = c.customerNeeds[i];
            if (id < 0) continue;
            if (i < c.IngredientsList.size() && !c.IngredientsList[i].empty() &&
                !c.productTemplates()[id]->getComponent<ProductManager>()->isSideRequest)
                c.receiveOrder(c.IngredientsList[i]);
            else
                c.receiveSideRequest(0, id);
        }
    }
    // A tutorial level from a fresh store, as a player first meets it: its first customer seated
    // and the presenter introducing the dish. Null, with the failure said, where it is not so.
    CustomerController* tutorialCustomer(const std::string& scene, int theme, int level) {
        kv::Store::deleteAll();
        play(scene, theme, level);
        EXPECT_TRUE(HelpHandController::isThisTutorial) << "a tutorial level";
        if (!HelpHandController::isThisTutorial || !until([&] { return firstSeated() != nullptr; }, 20)) return nullptr;
        EXPECT_TRUE(active("GameCharacter")) << "the presenter introduces the dish";
        return active("GameCharacter") ? firstSeated() : nullptr;
    }
    // Taps a UI widget (a button of the HUD, a panel or the presenter) at its centre, as a finger does.
    // `name` may be a path below a named object ("PausePanel/HomeButton").
    void tapWidget(const char* name) {
        const std::string path = name;
        const size_t slash = path.find('/');
        kv::GameObject* g = kv::find(path.substr(0, slash).c_str());
        if (g && slash != std::string::npos) g = g->transform.find(path.substr(slash + 1));
        ASSERT_NE(g, nullptr) << name;
        kv::Rect r;
        ASSERT_TRUE(kv::uiScreenRect(*g, r)) << name;
        for (kv::InputEvent::Kind kind : {kv::InputEvent::Kind::MouseDown, kv::InputEvent::Kind::MouseUp}) {
            world.input().queue({kind, r.centre(), ""});
            world.step();
        }
    }
    // Taps a scene's button or object at its screen point (menus, maps), as a finger does.
    void tapOn(const char* name) { tapObject(world, name); }
    // From the main menu to a restaurant level, as a player opens it: Play, then its button on the map.
    void openRestaurantLevelFromMainMenu(int level) {
        std::string err;
        ASSERT_TRUE(world.loadSceneNow("MainScene", err)) << err;
        seconds(0.5f);
        tapOn("PlayButton");
        frames(1);
        ASSERT_EQ(world.activeScene(), "RestaurentThemeLevel");
        tapOn(("Level" + std::to_string(level)).c_str());
        frames(1);
    }
    bool active(const char* name) {
        for (kv::GameObject* g : world.sceneObjects())
            if (g->name == name) return g->activeInHierarchy();
        return false;
    }
};
