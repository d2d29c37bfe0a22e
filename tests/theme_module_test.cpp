// A kitchen plugs in as a folder and a scene: the test-only fifth theme (tests/fixtures/
// theme_fixture: one lemonade stand, one product) is played from its level button to a win, by
// presses and drags only, with no line of the shared level, customer or kitchen code knowing it.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "player_input.h"

#include <string>

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "fixtures/theme_fixture/LemonadeStand.h"
#include "kitchen/SideRequestMover.h"
#include "level/MainGameController.h"
#include "platform/engine.h"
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

    // What a level button does: the theme and level chosen, the product table built, the mode
    // stored and the theme's play scene loaded.
    void levelButton(int theme, int level) {
        const ThemeDescription* d = ThemeDescription::find(theme);
        ASSERT_NE(d, nullptr);
        Globals::currentTheme = theme;
        Globals::currentLavel = level;
        Globals::buildProductList(theme);
        kv::Store::setString("gameMode", "CAREER");
        std::string err;
        ASSERT_TRUE(world.loadSceneNow(d->playScene, err)) << err;
    }

    kv::GameObject* find(const std::string& name) { return world.find(name); }

    // A seated customer that can take its wish now, or null.
    CustomerController* waitingCustomer() {
        for (kv::GameObject* g : world.findAllWithTag("customer"))
            if (auto* c = g->getComponent<CustomerController>(); c && c->isOnSeat && c->isAbleToRecieve && !c->isLeaving)
                return c;
        return nullptr;
    }
};

TEST_F(ThemeModule, AFifthKitchenIsPlayedToAWinThroughTheInputLayer) {
    levelButton(kFixtureTheme, 1);
    frames(1);
    const ThemeDescription& theme = ThemeDescription::current();
    EXPECT_EQ(theme.number, kFixtureTheme);
    ASSERT_NE(Globals::productTable(kFixtureTheme, 1), nullptr);
    EXPECT_EQ(find("LevelLabel")->getComponent<kv::UILabel>()->text, "121") << "the global level number";

    kv::GameObject* stand = find("LemonadeStand");
    ASSERT_NE(stand, nullptr);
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
        ASSERT_EQ(world.findAllNamed("Lemonade").size(), 1u);
        kv::GameObject* glass = find("Lemonade");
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
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_EQ(served, 2);
    EXPECT_GE(MainGameController::totalMoneyMade, 40);
    EXPECT_TRUE(find("GameWinPanel") && find("GameWinPanel")->activeSelf());
    EXPECT_GE(kv::Store::getInt(StoreKeys::star(kFixtureTheme, 1)), 1);
}

}  // namespace
