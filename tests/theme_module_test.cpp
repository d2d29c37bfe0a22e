// A kitchen plugs in as a folder and its data: the test-only fifth theme (tests/fixtures/
// theme_fixture: a lemonade stand, one product, a card and a map of three levels) is reached as a
// player reaches a kitchen, from the splash through its card on the theme screen and its map, and
// played to a win by presses and drags only; the win opens its next level on its map. No line of
// the shared code or the shared scenes knows it.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "player_input.h"

#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "fixtures/theme_fixture/LemonadeStand.h"
#include "kitchen/KitchenPlayer.h"
#include "kitchen/SideRequestMover.h"
#include "level/MainGameController.h"
#include "menus/LevelBlockController.h"
#include "menus/ThemeSelection.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/state_dump.h"
#include "platform/ui.h"

namespace {

constexpr int kFixtureTheme = 5;

class ThemeModule : public AssetWorld, public PlayerInput<ThemeModule> {
    friend class PlayerInput<ThemeModule>;  // drives `world`

protected:
    void SetUp() override {
        kv::resetStatics();  // every static at its start value, as a fresh app has them
        AssetWorld::SetUp();
    }

    // From the main menu to the theme screen, its list glided to the newest kitchen, and on to the
    // fifth kitchen's map by its card.
    void toFixtureMap() {
        tapWidget("ThemesButton");
        tapWidget("ChooseThemeButton");
        ASSERT_EQ(world.activeScene(), "SelectTheme");
        seconds(2.5f);
        tapWidget("Theme5");
        ASSERT_EQ(world.activeScene(), fixture().mapScene);
        frames(2);
    }

    kv::GameObject* find(const std::string& name) { return world.find(name); }
    static const ThemeDescription& fixture() { return *ThemeDescription::find(kFixtureTheme); }

    // A seated customer that can take its wish now, or null.
    CustomerController* waitingCustomer() {
        for (kv::GameObject* g : world.findAllWithTag("customer"))
            if (auto* c = g->getComponent<CustomerController>(); c && c->isOnSeat && c->isAbleToRecieve && !c->isLeaving)
                return c;
        return nullptr;
    }

    // Serves every customer of the level a glass from the stand; returns how many were served.
    int serveEveryone() {
        kv::GameObject* stand = find("LemonadeStand");
        EXPECT_NE(stand, nullptr);
        if (!stand) return 0;
        const kv::Vec3 standAt = stand->transform.position();
        int served = 0;
        for (int f = 0; f < 50 * 120 && !MainGameController::gameIsFinished; ++f) {
            CustomerController* c = waitingCustomer();
            if (!c) {
                frames(1);
                continue;
            }
            EXPECT_EQ(c->customerNeeds, std::vector<int>{0}) << "the theme's one product";
            tap(standAt);
            EXPECT_TRUE(stand->getComponent<LemonadeStand>()->isBusy());
            tap(standAt);  // busy: no second glass
            frames(80);
            EXPECT_EQ(world.findAllNamed("Lemonade").size(), 1u);
            kv::GameObject* glass = find("Lemonade");
            if (!glass) return served;
            const kv::Vec3 from = glass->transform.position();
            // Let go nowhere near anyone: the glass goes back to the stand.
            drag(from, {0, -0.5f, 0}, 6);
            EXPECT_EQ(find("Lemonade")->transform.position(), from);
            // Carried below the finger: let go just up and right of the customer, it is right there.
            drag(from, c->transform().position() + kv::Vec3{0.5f, 0.5f, 0}, 10);
            EXPECT_EQ(c->correctServedProduct, std::vector<int>{0});
            EXPECT_FALSE(stand->getComponent<LemonadeStand>()->isBusy()) << "served: the stand is free";
            ++served;
        }
        return served;
    }

    bool pulsing(const std::string& level) {
        auto* pulse = find(level)->getComponent<kv::UITweenScale>();
        return pulse && pulse->enabled();
    }
    bool locked(const std::string& level) {
        kv::GameObject* lock = find(level)->getComponent<LevelBlockController>()->lockimg.get();
        return lock && lock->activeSelf();
    }
};

// A returning player who has finished the four kitchens (global level 121 open, the fifth kitchen
// the newest) picks the fifth card, its first level, wins it and finds the second level open.
TEST_F(ThemeModule, AFifthKitchenIsReachedFromItsCardAndPlayedToAWin) {
    world.store().setInt("AGE", 2000);
    world.store().setInt("UnlockLevel", 121);
    world.store().setInt("maxunlocktheme", kFixtureTheme);
    world.store().setInt("showindicator", 1);
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Splash", err)) << err;
    seconds(3.2f);
    ASSERT_EQ(world.activeScene(), "MainScene");
    seconds(1);
    tapWidget("ThemesButton");
    tapWidget("ChooseThemeButton");
    ASSERT_EQ(world.activeScene(), "SelectTheme");

    // One card per kitchen with a map, in theme order, evenly spaced and centred; a list button
    // under each kitchen that has a level list.
    std::vector<float> cardX;
    for (const ThemeDescription* d : ThemeDescription::all()) {
        if (!ThemeDescription::onCard(d->number)) continue;
        kv::GameObject* card = find("Theme" + std::to_string(d->number));
        ASSERT_NE(card, nullptr) << "card of theme " << d->number;
        EXPECT_EQ(card->getComponent<ThemeController>()->themeId, d->number);
        cardX.push_back(card->transform.localPosition().x);
        EXPECT_EQ(find("Grid" + std::to_string(d->number)) != nullptr, d->number != kFixtureTheme) << d->number;
    }
    ASSERT_EQ(cardX.size(), 5u);
    for (size_t i = 1; i < cardX.size(); ++i) EXPECT_FLOAT_EQ(cardX[i] - cardX[i - 1], cardX[1] - cardX[0]);
    EXPECT_FLOAT_EQ(cardX.front(), -cardX.back());

    seconds(2.5f);  // the newest kitchen's card is the last one: the list stays at its end
    tapWidget("Theme5");
    ASSERT_EQ(world.activeScene(), fixture().mapScene);
    frames(2);
    EXPECT_TRUE(pulsing("Level1"));
    EXPECT_TRUE(locked("Level2"));

    tapWidget("Level1");
    ASSERT_EQ(world.activeScene(), fixture().playScene);
    EXPECT_EQ(Globals::currentTheme, kFixtureTheme);
    EXPECT_EQ(Globals::currentLavel, 1);
    // Its product tables, registered by the kitchen's own files, are built and shown under their name.
    const kv::Json lists = kv::stateDump(world).at("statics").at("Globals").at("Theme5_ProductList");
    ASSERT_GE(lists.size(), 30u);
    EXPECT_EQ(lists[0], kv::Json::parse("[1]"));
    frames(1);
    EXPECT_EQ(find("LevelLabel")->getComponent<kv::UILabel>()->text, "121") << "the global level number";
    EXPECT_EQ(serveEveryone(), 2);
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_GE(MainGameController::totalMoneyMade, 40);
    EXPECT_TRUE(find("GameWinPanel") && find("GameWinPanel")->activeSelf());
    EXPECT_GE(kv::Store::getInt(StoreKeys::star(kFixtureTheme, 1)), 1);
    seconds(1);
    tapWidget("HomeButton");
    ASSERT_EQ(world.activeScene(), "MainScene");
    EXPECT_EQ(world.store().getInt("UnlockLevel"), 122);

    seconds(1);  // the menu's buttons fly in
    ASSERT_NO_FATAL_FAILURE(toFixtureMap());
    EXPECT_FALSE(locked("Level2"));
    EXPECT_TRUE(pulsing("Level2"));
    EXPECT_TRUE(locked("Level3"));
}

}  // namespace
