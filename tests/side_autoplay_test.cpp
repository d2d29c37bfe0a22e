// The autoplayer's single-item knowledge on its own: the restaurant levels whose customers want
// only coffee (13), juice (15) or popcorn (18) are won by playing its gestures through the input
// layer, from the intro to the result panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay_side.h"
#include "core/Globals.h"
#include "kitchen/IngredientsController.h"
#include "level/MainGameController.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "tutorial/HelpHandController.h"

namespace {

class SideAutoplay : public ::testing::TestWithParam<int> {
protected:
    kv::World world;
    kv::Assets assets;

    void SetUp() override {
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        std::string err;
        ASSERT_TRUE(assets.load(err)) << err;
        kv::installSceneLoader(world, assets);
    }

    void pointer(kv::InputEvent::Kind kind, const kv::Vec3& p) {
        const kv::Vec3 s = kv::Camera::main()->worldToScreenPoint(p);
        world.input().queue(kv::InputEvent{kind, {s.x, s.y}, ""});
        world.step();
    }
    void play(const AutoplaySide::Gesture& g) {
        using K = kv::InputEvent::Kind;
        pointer(K::MouseDown, g.from);
        if (g.kind == AutoplaySide::Gesture::Kind::Drag)
            for (int i = 1; i <= 8; ++i) pointer(K::MouseMove, kv::Vec3::lerp(g.from, g.to, i / 8.f));
        pointer(K::MouseUp, g.kind == AutoplaySide::Gesture::Kind::Drag ? g.to : g.from);
    }
};

TEST_P(SideAutoplay, WinsASingleItemLevel) {
    const int level = GetParam();
    // Past the tutorials: the presenter's start button is the autoplayer's own business.
    for (const char* key : {"firsttea", "firstjuice", "firstpopcorn"}) kv::Store::setInt(key, 1);
    kv::Store::setString("gameMode", "CAREER");
    Globals::resetToStartValues();
    Globals::currentTheme = 1;
    Globals::currentLavel = level;
    Globals::_maxUnlockedLevel = level;  // the player has just reached this level
    Globals::buildProductList(1);
    IngredientsController::itemIsInHand = false;
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("ThemeRestaurent", err)) << err;
    const int maxFrames = 50 * 400;
    for (int f = 0; f < maxFrames && !MainGameController::gameIsFinished; ++f) {
        if (auto g = AutoplaySide::nextStep(world))
            play(*g);
        else
            world.step();
    }
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
    EXPECT_TRUE(world.find("GameWinPanel") != nullptr) << "the win panel is up";
    EXPECT_EQ(kv::Store::getInt("UnlockLevel"), level + 1);
}

INSTANTIATE_TEST_SUITE_P(Restaurant, SideAutoplay, ::testing::Values(13, 15, 18));

}  // namespace
