// The mode flow, played on its real scenes through taps and presses: the mode menu, the career map
// and its back button, a career level won in "Game-c#" by the restaurant's player, the item shop
// and the coin packs.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "kitchen_player_input.h"

#include <memory>
#include <string>

#include "app/autoplay.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "level/MainGameController.h"
#include "menus/ModeFlowLevel.h"
#include "menus/ModeFlowTaps.h"
#include "platform/engine.h"
#include "platform/scenario.h"
#include "platform/ui.h"

namespace {

class ModeFlow : public AssetWorld {
protected:
    void SetUp() override {
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        AssetWorld::SetUp();
    }

    kv::SettingsStore& store() { return world.store(); }
    void load(const std::string& scene) {
        std::string err;
        ASSERT_TRUE(world.loadSceneNow(scene, err)) << err;
        frames(1);
    }

    // An object by name, or by a path below a named object ("GameWinPanel/HomeButton").
    kv::GameObject* find(const std::string& path) {
        const size_t slash = path.find('/');
        kv::GameObject* g = world.find(path.substr(0, slash));
        if (g && slash != std::string::npos) g = g->transform.find(path.substr(slash + 1));
        return g;
    }
    // A finger down and up on the object's screen point, one frame each.
    void tap(const std::string& path) {
        kv::GameObject* g = find(path);
        ASSERT_NE(g, nullptr) << path;
        kv::Vec2 p;
        std::string err;
        ASSERT_TRUE(kv::screenPointOf(*g, p, err)) << err;
        world.input().queue({kv::InputEvent::Kind::MouseDown, p, ""});
        world.step();
        world.input().queue({kv::InputEvent::Kind::MouseUp, p, ""});
        world.step();
    }
    void key(const char* name) {
        world.input().queue({kv::InputEvent::Kind::KeyDown, {}, name});
        world.step();
        world.input().queue({kv::InputEvent::Kind::KeyUp, {}, name});
        world.step();
    }
    // Whether the scene's object of that name is active, found whether it is or not.
    bool shown(const std::string& name) {
        for (kv::GameObject* g : world.sceneObjects())
            if (g->name == name) return g->activeInHierarchy();
        ADD_FAILURE() << "no object " << name;
        return false;
    }
    std::string text(const std::string& path) {
        kv::GameObject* g = find(path);
        auto* t = g ? g->getComponent<kv::TextMesh>() : nullptr;
        return t ? t->text : "(no text)";
    }
    bool colliderOn(const std::string& path) {
        kv::GameObject* g = find(path);
        auto* c = g ? g->getComponent<kv::BoxCollider>() : nullptr;
        return c && c->enabled();
    }
    kv::Color colour(const std::string& path) {
        kv::GameObject* g = find(path);
        auto* r = g ? g->getComponent<kv::Renderer>() : nullptr;
        return r ? r->material.color : kv::Color{};
    }

    // Plays the level of "Game-c#" with the restaurant's player until it ends.
    void playToTheEnd() {
        std::unique_ptr<kv::KitchenPlayer> player = kv::makeKitchenPlayer(ModeFlowLevel::kKitchenTheme);
        ASSERT_NE(player, nullptr);
        playLevelByGestures(world, *player, 600);
        ASSERT_TRUE(MainGameController::gameIsFinished);
        frames(2);
    }
    // Taps item 1 of the map on screen and wins it with the restaurant's player.
    void winItemOne() {
        tap("Level-1");
        seconds(0.3f);
        ASSERT_EQ(world.activeScene(), "Game-c#");
        playToTheEnd();
        ASSERT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
    }
};

// Each button stores its mode (or leaves it) and opens its screen a second later; a tap on
// anything else does nothing and leaves taps allowed.
TEST_F(ModeFlow, TheModeMenuButtonsChooseTheModeAndTheScreen) {
    const struct {
        const char* button;
        const char* mode;  // what "gameMode" holds afterwards
        const char* scene;
    } cases[] = {
        {"Button-01", "FREEPLAY", "Game-c#"},        {"Button-02", "CAREER", "LevelSelection-c#"},
        {"Button-03", "untouched", "Shop-c#"},       {"Button-04", "untouched", "BuyCoinPack-c#"},
        {"Button-05", "LIMITED_CUSTOMER", "LevelSelection-c#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        store().setString("gameMode", "untouched");
        load("Menu-c#");
        EXPECT_EQ(text("PlayerMoney"), "Crowns: 0");
        tap(c.button);
        EXPECT_EQ(store().getString("gameMode"), c.mode);
        seconds(0.5f);
        EXPECT_EQ(world.activeScene(), "Menu-c#");  // the button grows and shrinks first
        seconds(0.6f);
        EXPECT_EQ(world.activeScene(), c.scene);
    }

    store().setString("gameMode", "untouched");
    load("Menu-c#");
    tap("Chef");
    seconds(1.5f);
    EXPECT_EQ(world.activeScene(), "Menu-c#");
    EXPECT_TRUE(world.find("MenuController")->getComponent<ModeFlowTapScreen>()->canTap);
    EXPECT_EQ(store().getString("gameMode"), "untouched");
}

// Items up to the advance + 1 are open, showing their number; the others say "Locked", are half
// transparent and cannot be hit. An open item writes its settings and opens "Game-c#", which
// plays them.
TEST_F(ModeFlow, TheCareerMapOpensItemsUpToTheAdvance) {
    for (int advance : {0, 4}) {
        SCOPED_TRACE("advance " + std::to_string(advance));
        store().setInt("userLevelAdvance", advance);
        load("LevelSelection-c#");
        for (int item = 1; item <= 12; ++item) {
            const std::string name = "Level-" + std::to_string(item);
            const bool open = item <= advance + 1;
            EXPECT_EQ(text(name + "/Caption"), open ? std::to_string(item) : "Locked") << name;
            EXPECT_EQ(colliderOn(name), open) << name;
            EXPECT_FLOAT_EQ(colour(name).a, open ? 1.f : 0.5f) << name;
        }
        tap("Level-" + std::to_string(advance + 2));
        seconds(1);
        EXPECT_EQ(world.activeScene(), "LevelSelection-c#");
        EXPECT_FALSE(store().hasKey("careerLevelID"));
    }

    // Item 4 (juice, juice, coffee, burger; no candy) after a longer list was written before.
    for (int i = 0; i < 7; ++i) store().setInt(StoreKeys::careerProduct(i), 6);
    store().setString("gameMode", "CAREER");
    tap("Level-4");
    EXPECT_EQ(store().getInt("careerLevelID"), 4);
    EXPECT_EQ(store().getInt("careerGoalBallance"), 115);
    EXPECT_EQ(store().getInt("careerAvailableTime"), 100);
    EXPECT_EQ(store().getInt("careerPrize"), 150);
    EXPECT_EQ(store().getInt("canUseCandy"), 0);
    EXPECT_EQ(store().getInt("availableProducts"), 4);
    const int written[] = {4, 4, 2, 0, 6, 6, 6};  // the last three are the earlier list's
    for (int i = 0; i < 7; ++i) EXPECT_EQ(store().getInt(StoreKeys::careerProduct(i)), written[i]) << i;
    seconds(0.3f);
    ASSERT_EQ(world.activeScene(), "Game-c#");
    frames(1);
    EXPECT_EQ(Globals::currentLavel, 4);
    EXPECT_FLOAT_EQ(MainGameController::requiredBalance, 115);
    EXPECT_FALSE(MainGameController::canUseCandy);
    EXPECT_EQ(world.find("GameController")->getComponent<MainGameController>()->availableTime, 100);
    EXPECT_EQ(ModeFlowLevel::products->back(), (std::vector<int>{5, 5, 3, 1}));
}

// The back button of each screen: a press on it, or the phone's back key at once.
TEST_F(ModeFlow, EveryScreenGoesBackByItsBackButtonAndTheBackKey) {
    const struct {
        const char* scene;
        const char* backTo;
    } cases[] = {{"Menu-c#", "MainScene"},
                 {"LevelSelection-c#", "Menu-c#"},
                 {"Shop-c#", "Menu-c#"},
                 {"BuyCoinPack-c#", "Menu-c#"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        key("Escape");
        EXPECT_EQ(world.activeScene(), c.backTo);
        load(c.scene);
        tap("BackButton");
        seconds(1.1f);
        EXPECT_EQ(world.activeScene(), c.backTo);
    }
}

// From the main menu, as a new player: career item 1 played and won by the restaurant's player
// pays its prize and opens item 2, and opens no level of the restaurant's map.
TEST_F(ModeFlow, ACareerWinRaisesTheAdvanceByOne) {
    load("MainScene");
    tap("ModesButton");
    frames(1);
    ASSERT_EQ(world.activeScene(), "Menu-c#");
    tap("Button-02");
    seconds(1.1f);
    ASSERT_EQ(world.activeScene(), "LevelSelection-c#");
    EXPECT_EQ(text("Level-2/Caption"), "Locked");
    ASSERT_NO_FATAL_FAILURE(winItemOne());
    EXPECT_EQ(store().getInt("userLevelAdvance"), 1);
    EXPECT_EQ(store().getInt("PlayerMoney"), 100);
    EXPECT_FALSE(store().hasKey("UnlockLevel"));
    EXPECT_FALSE(store().hasKey("maxUnlockLevel1"));
    EXPECT_FALSE(shown("NextButton"));
    // Next and Shop hidden, the buttons left close up: no gap where they stood.
    const struct {
        const char* button;
        float x;
    } row[] = {{"GameWinPanel/HomeButton", -75}, {"GameWinPanel/ReplayButton", 0}, {"GameWinPanel/WatchVideoButton", 75}};
    for (const auto& b : row) EXPECT_FLOAT_EQ(find(b.button)->transform.localPosition().x, b.x) << b.button;
    EXPECT_EQ(find("GameWinPanel/WinCaption")->getComponent<kv::UILabel>()->text, "Won! Prize: 100 crowns");

    tap("GameWinPanel/HomeButton");
    frames(1);
    ASSERT_EQ(world.activeScene(), "Menu-c#");
    EXPECT_EQ(text("PlayerMoney"), "Crowns: 100");
    EXPECT_EQ(Globals::currentTheme, 1);  // the restaurant's map finds its own theme again
    tap("Button-02");
    seconds(1.1f);
    EXPECT_EQ(text("Level-2/Caption"), "2");
    EXPECT_EQ(text("Level-3/Caption"), "Locked");

    // Item 1 won again: the advance stays where it is.
    tap("Level-1");
    seconds(0.3f);
    playToTheEnd();
    EXPECT_EQ(store().getInt("userLevelAdvance"), 1);
    EXPECT_EQ(store().getInt("PlayerMoney"), 200);

    // Won in the limited-customers mode, it pays nothing and opens nothing.
    tap("GameWinPanel/HomeButton");
    frames(1);
    tap("Button-05");
    seconds(1.1f);
    ASSERT_NO_FATAL_FAILURE(winItemOne());
    EXPECT_EQ(store().getInt("userLevelAdvance"), 1);
    EXPECT_EQ(store().getInt("PlayerMoney"), 200);
}

// Each pack adds its fixed amount, whatever its label shows, and says that it is free.
TEST_F(ModeFlow, CoinPacksCreditTheirFixedAmounts) {
    const struct {
        const char* pack;
        int coins;
        const char* label;
    } cases[] = {{"coinPack-1", 250, "250 crowns"}, {"coinPack-2", 600, "600 crowns"}, {"coinPack-3", 1500, "1500 crowns"}};
    load("BuyCoinPack-c#");
    int total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(text(std::string(c.pack) + "/PackName"), c.label);
        EXPECT_EQ(text(std::string(c.pack) + "/PackPrice"), "Free");
        EXPECT_EQ(text(std::string(c.pack) + "/NoPayment"), "No payment is taken");
        find(std::string(c.pack) + "/PackName")->getComponent<kv::TextMesh>()->text = "1 crowns";
        tap(c.pack);
        total += c.coins;
        EXPECT_EQ(store().getInt("PlayerMoney"), total);
        seconds(1.6f);  // the screen reloads
        EXPECT_EQ(text("PlayerMoney"), "Crowns: " + std::to_string(total));
    }
}

// An item bought once is green and takes no more taps, and stands in the kitchen of "Game-c#";
// taps in the second before the reload never spend past zero or buy an item twice.
TEST_F(ModeFlow, AShopItemIsBoughtOnceAndStandsInTheKitchen) {
    store().setInt("PlayerMoney", 500);
    load("Shop-c#");
    EXPECT_EQ(text("PlayerMoney"), "Crowns: 500");
    EXPECT_EQ(text("shopItem-2/PriceTag"), "300 crowns");
    tap("shopItem-2");
    EXPECT_EQ(store().getInt("PlayerMoney"), 200);
    EXPECT_EQ(store().getInt("shopItem-2"), 1);
    EXPECT_FALSE(colliderOn("shopItem-2"));
    seconds(0.4f);                 // the button is back to its size: taps are allowed again
    tap("shopItem-1");             // 350: more than is left
    tap("shopItem-3");             // 200: exactly what is left
    seconds(0.4f);
    tap("shopItem-3");             // bought already
    EXPECT_EQ(store().getInt("PlayerMoney"), 0);
    EXPECT_FALSE(store().hasKey("shopItem-1"));
    EXPECT_EQ(store().getInt("shopItem-3"), 1);
    seconds(1);

    EXPECT_EQ(world.activeScene(), "Shop-c#");
    EXPECT_EQ(text("PlayerMoney"), "Crowns: 0");
    for (const char* item : {"shopItem-2", "shopItem-3"}) {
        EXPECT_FALSE(colliderOn(item)) << item;
        EXPECT_EQ(colour(item).r, 0) << item;
        EXPECT_EQ(colour(item).g, 1) << item;
    }
    EXPECT_TRUE(colliderOn("shopItem-1"));

    tap("BackButton");
    seconds(1.1f);
    ASSERT_EQ(world.activeScene(), "Menu-c#");
    tap("Button-01");
    seconds(1.1f);
    ASSERT_EQ(world.activeScene(), "Game-c#");
    frames(1);
    EXPECT_FALSE(shown("PattyWarmer"));
    EXPECT_TRUE(shown("SausageWarmer"));
    EXPECT_TRUE(shown("JuiceJug"));
}

}  // namespace
