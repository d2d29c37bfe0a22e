// The autoplayer's single-item knowledge on its own: the restaurant levels whose customers want
// only coffee (13), juice (15) or popcorn (18) are won by playing its gestures through the input
// layer, from the intro to the result panel, as first-time tutorials and as ordinary levels.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "level/AutoplaySide.h"
#include "core/Globals.h"
#include "kitchen/IngredientsController.h"
#include "level/MainGameController.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scenario.h"
#include "platform/scene_loader.h"
#include "tutorial/HelpHandController.h"

namespace {

struct LevelCase {
    int level;
    const char* tutorialKey;
    bool tutorial;
};

std::string caseName(const LevelCase& c) { return "Level" + std::to_string(c.level) + (c.tutorial ? "Tutorial" : ""); }
void PrintTo(const LevelCase& c, std::ostream* os) { *os << caseName(c); }

class SideAutoplay : public ::testing::TestWithParam<LevelCase> {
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
    // Taps a UI button where the player sees it.
    void tapButton(const kv::GameObject& button) {
        kv::Vec2 s;
        std::string err;
        ASSERT_TRUE(kv::screenPointOf(button, s, err)) << err;
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::MouseDown, s, ""});
        world.step();
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::MouseUp, s, ""});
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
    const LevelCase c = GetParam();
    if (!c.tutorial) kv::Store::setInt(c.tutorialKey, 1);
    kv::Store::setString("gameMode", "CAREER");
    kv::resetStatics();  // every static at its start value, as a fresh app has them
    Globals::currentTheme = 1;
    Globals::currentLavel = c.level;
    kv::Store::setInt("UnlockLevel", c.level);  // the player has just reached this level
    Globals::buildProductList(1);
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("ThemeRestaurent", err)) << err;
    EXPECT_EQ(HelpHandController::isThisTutorial, c.tutorial);
    bool handStarted = false;
    const int maxFrames = 50 * 400;
    for (int f = 0; f < maxFrames && !MainGameController::gameIsFinished; ++f) {
        // A tutorial waits behind the wall until the presenter's start button is pressed.
        kv::GameObject* presenter = world.find("GameCharacter");
        if (presenter && presenter->activeInHierarchy()) {
            if (kv::GameObject* start = presenter->transform.find("StartButton")) tapButton(*start);
            handStarted = true;
            continue;
        }
        if (auto g = AutoplaySide::nextStep(world))
            play(*g);
        else
            world.step();
        if (kv::GameObject* hand = world.find("HelpHand"); hand && handStarted) {
            EXPECT_LE(hand->getComponent<HelpHandController>()->currentStep, 3);
        }
    }
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_EQ(handStarted, c.tutorial);
    EXPECT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
    EXPECT_TRUE(world.find("GameWinPanel") != nullptr) << "the win panel is up";
    EXPECT_EQ(kv::Store::getInt("UnlockLevel"), c.level + 1);
    EXPECT_EQ(kv::Store::getInt(c.tutorialKey), 1);
}

INSTANTIATE_TEST_SUITE_P(Restaurant, SideAutoplay,
                         ::testing::Values(LevelCase{13, "firsttea", true}, LevelCase{15, "firstjuice", true},
                                           LevelCase{18, "firstpopcorn", true}, LevelCase{13, "firsttea", false},
                                           LevelCase{15, "firstjuice", false}, LevelCase{18, "firstpopcorn", false}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) { return caseName(param.param); });

}  // namespace
