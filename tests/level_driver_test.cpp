#include <functional>
#include <map>
#include <set>

#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "core/ThemeUnlock.h"
#include "level/GameUIController.h"
#include "platform/scenario.h"
#include "level_fixture.h"
#include "tutorial/HelpHandController.h"

namespace {

using LevelDriver = LevelWorld;

// Six customers at a 2 s gap onto four seats: never two on one seat, never more than the seats,
// never closer than the gap, and a seat is taken again only after its customer has left.
TEST_F(LevelDriver, CustomersComeAtTheGapOntoFreeSeatsOnly) {
    kv::Store::setInt("firstburger", 1);
    play(smallLevel(), 1, 2);
    MainGameController& gc = driver();
    ASSERT_EQ(gc.maxCustomer, 5);
    std::vector<int> arrivals;  // frame of each creation
    int lastCount = 0;
    for (int f = 0; f < 50 * 120 && !MainGameController::gameIsFinished; ++f) {
        world.step();
        if (gc.customerCount != lastCount) {
            lastCount = gc.customerCount;
            arrivals.push_back(f);
        }
        std::set<int> seats;
        int taken = 0;
        for (CustomerController* c : customers()) {
            EXPECT_TRUE(seats.insert(c->mySeat).second) << "two customers on seat " << c->mySeat;
            EXPECT_FALSE(gc.availableSeatForCustomers[c->mySeat]);
        }
        for (bool free : gc.availableSeatForCustomers) taken += free ? 0 : 1;
        EXPECT_EQ(taken, static_cast<int>(customers().size()));
    }
    ASSERT_EQ(arrivals.size(), 6u);
    EXPECT_GE(arrivals[0], 5 * 50 - 2);  // the intro
    for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_GE(arrivals[i] - arrivals[i - 1], 2 * 50 - 1);
    // Four seats, 30 s of patience: the fifth waits for a seat far beyond its gap.
    EXPECT_GT(arrivals[4] - arrivals[3], 20 * 50);
    EXPECT_TRUE(MainGameController::gameIsFinished);
    EXPECT_EQ(gc.deadCustomerCount, 6);
    EXPECT_EQ(gc.customerCount, 6);
}

// One customer in the level: the level ends when that one walks out. The career clock runs down
// to "00 : 00" and stays there while play goes on; the late win is worth one star.
TEST_F(LevelDriver, SingleCustomerLevelEndsWithItAndTheClockStopsAtZero) {
    kv::Store::setInt("firstburger", 1);
    play(smallLevel(), 1, 1);
    MainGameController& gc = driver();
    EXPECT_EQ(labelText(gc.customerCountText), "1");
    frames(1);
    EXPECT_EQ(labelText(gc.timeText), "00 : 08");
    seconds(2.5f);
    EXPECT_EQ(labelText(gc.timeText), "00 : 06");
    ASSERT_TRUE(until([&] { return firstSeated() != nullptr; }, 15));
    EXPECT_EQ(labelText(gc.customerCountText), "0");
    EXPECT_EQ(labelText(gc.timeText), "00 : 00");
    seconds(3);
    EXPECT_EQ(labelText(gc.timeText), "00 : 00");
    EXPECT_LT(MainGameController::gameTime, 0);
    EXPECT_FALSE(MainGameController::gameIsFinished);  // running out of time ends nothing

    serveAll(*firstSeated());
    EXPECT_TRUE(CustomerController::isCorrectProduct);
    ASSERT_TRUE(until([] { return MainGameController::gameIsFinished.get(); }, 10));
    EXPECT_EQ(gc.deadCustomerCount, 1);
    EXPECT_EQ(gc.customerCount, 1);
    EXPECT_TRUE(active("GameWinPanel"));
    EXPECT_EQ(kv::Store::getInt("star_1_1"), 1);
    seconds(5);
    EXPECT_EQ(gc.customerCount, 1);  // nobody else comes
}

// Stars by the time left, against 90 s allowed: the thresholds are 90/4 = 22 and 90/2 = 45.
TEST_F(LevelDriver, StarsByTimeLeftAndBestKept) {
    kv::Store::setInt("firstburger", 1);
    play(smallLevel(), 1, 2);
    MainGameController& gc = driver();
    gc.availableTime = 90;
    struct Case {
        int left, stars;
    };
    for (Case c : {Case{46, 3}, Case{45, 2}, Case{23, 2}, Case{22, 1}, Case{0, 1}, Case{-5, 1}}) {
        kv::Store::deleteAll();
        MainGameController::gameTime = c.left;
        EXPECT_EQ(gc.SaveStar(), c.stars) << c.left << " s left";
        EXPECT_EQ(kv::Store::getInt("star_1_2"), c.stars);
    }
    // A worse replay returns its own stars but never lowers the stored best; nor does a lower score.
    MainGameController::gameTime = 46;
    gc.SaveStar();
    MainGameController::gameTime = 10;
    EXPECT_EQ(gc.SaveStar(), 1);
    EXPECT_EQ(kv::Store::getInt("star_1_2"), 3);
    MainGameController::totalMoneyMade = 120;
    gc.SaveLevelScore();
    MainGameController::totalMoneyMade = 80;
    gc.SaveLevelScore();
    EXPECT_FLOAT_EQ(kv::Store::getFloat("levelscore1_2"), 120);
    // The tutorial flag is worth three stars whatever the clock says.
    HelpHandController::isThisTutorial = true;
    MainGameController::gameTime = 0;
    EXPECT_EQ(gc.SaveStar(), 3);
    HelpHandController::isThisTutorial = false;
}

TEST_F(LevelDriver, StarAndScoreKeysCarryThemeAndLevel) {
    play("ThemeSeaBeach", 2, 7);
    MainGameController& gc = driver();
    gc.availableTime = 90;
    MainGameController::gameTime = 60;
    MainGameController::totalMoneyMade = 75;
    gc.SaveStar();
    gc.SaveLevelScore();
    EXPECT_EQ(kv::Store::getInt("star_2_7"), 3);
    EXPECT_FLOAT_EQ(kv::Store::getFloat("levelscore2_7"), 75);
    EXPECT_EQ(StoreKeys::maxUnlockLevel(3), "maxUnlockLevel3");
}

// The unlock records after a win: the newest level won opens the next global number, in any
// kitchen, and the kitchen's own record follows; an older level changes nothing; a level of a
// kitchen not reached yet (played from a script) raises only its kitchen's own record.
TEST_F(LevelDriver, CareerProgressUnlockRules) {
    struct Case {
        const char* scene;
        int theme, level, unlockBefore, ownBefore;  // ownBefore -1: not stored
        int unlockAfter, ownAfter;                   // unlockAfter -1: not written
    };
    const Case cases[] = {
        {"ThemeRestaurent", 1, 5, 5, 5, 6, 6},      // the newest level won: the next opens
        {"ThemeRestaurent", 1, 3, 5, 5, 5, 5},      // an old level: nothing changes
        {"ThemeRestaurent", 1, 30, 30, 30, 31, 31},  // the last restaurant level opens sea beach 1
        {"ThemeSeaBeach", 2, 4, 34, -1, 35, 5},     // global 34, the newest
        {"ThemeSeaBeach", 2, 2, 40, 11, 40, 11},    // global 32 < 40
        {"ThemeHome", 3, 1, 61, 1, 62, 2},          // home 1 (global 61): home's list opens level 2
        {"ThemeHome", 3, 1, 1, 1, -1, 2},           // home 1 played on an empty store: only its own
        {"ThemeBakery", 4, 30, 120, 30, 121, 31},   // the very last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level) + " before " +
                     std::to_string(c.unlockBefore));
        kv::Store::deleteAll();
        for (const char* done : {"firstburger", "firstfish1", "firstsandwitch"}) kv::Store::setInt(done, 1);
        if (c.unlockBefore > 1) kv::Store::setInt("UnlockLevel", c.unlockBefore);
        const std::string themeKey = "maxUnlockLevel" + std::to_string(c.theme);
        if (c.ownBefore >= 0) kv::Store::setInt(themeKey, c.ownBefore);
        play(c.scene, c.theme, c.level);
        driver().saveCareerProgress();
        EXPECT_EQ(kv::Store::hasKey("UnlockLevel") ? kv::Store::getInt("UnlockLevel") : -1,
                  c.unlockAfter < 0 ? (c.unlockBefore > 1 ? c.unlockBefore : -1) : c.unlockAfter);
        EXPECT_EQ(Globals::_maxUnlockedLevel, c.unlockAfter < 0 ? 1 : c.unlockAfter);
        EXPECT_EQ(kv::Store::getInt(themeKey), c.ownAfter);
    }
}

// A level past the theme's lists (a script or a stale level number) brings nobody, and must not
// count as played: no end panel, nothing won, nothing stored.
TEST_F(LevelDriver, LevelPastTheListsBringsNobodyAndSavesNothing) {
    play("ThemeRestaurent", 1, Globals::kLevelsPerTheme + 1);
    seconds(8);
    EXPECT_EQ(driver().customerCount, 0);
    EXPECT_FALSE(MainGameController::gameIsFinished);
    EXPECT_FALSE(active("GameWinPanel"));
    EXPECT_FALSE(active("GameLoosePanel"));
    EXPECT_FALSE(kv::Store::hasKey("UnlockLevel"));
    EXPECT_FALSE(kv::Store::hasKey(StoreKeys::star(1, Globals::kLevelsPerTheme + 1)));
}

// Every wish served as soon as the customer can take it: the level is won, stars, score and the
// unlock counter are stored, the win panel is up, and the coin balance grew by the prices only.
TEST_F(LevelDriver, ServingEveryWishWinsAndSavesProgress) {
    kv::Store::setInt("firstburger", 1);
    kv::Store::setFloat("gameCoin", 500);
    play("ThemeRestaurent", 1, 2);
    MainGameController& gc = driver();
    int served = 0;
    for (int f = 0; f < 50 * 200 && !MainGameController::gameIsFinished; ++f) {
        world.step();
        if (CustomerController* c = firstSeated()) {
            serveAll(*c);
            ++served;
        }
    }
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_EQ(served, 4);
    EXPECT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance);
    EXPECT_TRUE(active("GameWinPanel"));
    EXPECT_FALSE(active("GameLoosePanel"));
    EXPECT_FALSE(active("Scorepanel"));
    EXPECT_EQ(kv::Store::getInt("star_1_2"), 3);  // served at once: well over half the time left
    EXPECT_FLOAT_EQ(kv::Store::getFloat("levelscore1_2"), MainGameController::totalMoneyMade);
    // Played straight from a fresh store, where only level 1 is open: the global counter waits for
    // level 1, the restaurant's own record opens level 3.
    EXPECT_FALSE(kv::Store::hasKey("UnlockLevel"));
    EXPECT_EQ(kv::Store::getInt("maxUnlockLevel1"), 3);
    // Four burgers at 30: the prices go to the coins, the tips only to the level's money.
    EXPECT_FLOAT_EQ(kv::Store::getFloat("gameCoin"), 500 + 4 * 30);
    EXPECT_FLOAT_EQ(Globals::_totalGameCoin, 620);
    EXPECT_GT(MainGameController::totalMoneyMade, 4 * 30);
    EXPECT_EQ(gc.deadCustomerCount, 4);
}

// Restaurant level 1 on a fresh store is the burger tutorial: the customer goes to seat 1 and
// waits without losing patience, the presenter introduces the dish, serving pays no tip, the win is
// worth three stars and the tutorial's key is stored so it never comes again.
TEST_F(LevelDriver, TutorialLevel) {
    play("ThemeRestaurent", 1, 1);
    MainGameController& gc = driver();
    EXPECT_TRUE(gc.isTutorial);
    EXPECT_TRUE(HelpHandController::isThisTutorial);
    EXPECT_EQ(gc.tutorialString, "firstburger");
    EXPECT_FALSE(active("HotDogIngredients"));  // hidden until level 3
    EXPECT_TRUE(active("BurgerIngredients"));
    seconds(6);
    EXPECT_TRUE(active("Wall"));  // stays until the player starts the tutorial
    ASSERT_TRUE(until([&] { return firstSeated() != nullptr; }, 10));
    CustomerController& c = *firstSeated();
    EXPECT_EQ(c.mySeat, 1);
    EXPECT_TRUE(active("GameCharacter"));
    gc.OnClickedToStart();
    EXPECT_FALSE(active("GameCharacter"));
    EXPECT_FALSE(active("Wall"));
    EXPECT_EQ(kv::find("HelpHand")->getComponent<HelpHandController>()->itemName, "burger");
    seconds(60);
    EXPECT_FLOAT_EQ(c.currentCustomerPatience, c.customerPatience);
    EXPECT_FALSE(c.isLeaving);
    serveAll(c);
    EXPECT_EQ(kv::Store::getInt("firstburger"), 1);
    EXPECT_FALSE(active("HelpHand"));
    seconds(1);
    EXPECT_FLOAT_EQ(MainGameController::totalMoneyMade, 30);  // the price, no tip
    // The level's other customers also go to seat 1 and wait there until served.
    for (int f = 0; f < 50 * 120 && !MainGameController::gameIsFinished; ++f) {
        world.step();
        for (CustomerController* other : customers()) {
            if (other->isOnSeat) {
                EXPECT_EQ(other->mySeat, 1);
            }
            if (other->isAbleToRecieve && !other->isLeaving) serveAll(*other);
        }
    }
    ASSERT_TRUE(MainGameController::gameIsFinished);
    EXPECT_FLOAT_EQ(MainGameController::totalMoneyMade, 4 * 30);
    EXPECT_EQ(kv::Store::getInt("star_1_1"), 3);
    // Played again, level 1 is an ordinary level.
    HelpHandController::isThisTutorial = false;
    play("ThemeRestaurent", 1, 1);
    EXPECT_FALSE(driver().isTutorial);
    EXPECT_FALSE(HelpHandController::isThisTutorial);
}

// A stored mode that is none of the three plays as free play: every customer of the level comes
// and the level ends when the last has walked out.
TEST_F(LevelDriver, UnknownStoredModePlaysAsFreePlay) {
    kv::Store::setInt("firstburger", 1);
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    const Case cases[] = {
        {"missing", [] { kv::Store::get().deleteKey("gameMode"); }},
        {"an int under the key", [] { kv::Store::setInt("gameMode", 2); }},
        {"a foreign text", [] { kv::Store::setString("gameMode", "ARCADE"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals::currentTheme = 1;
        Globals::currentLavel = 2;
        Globals::buildProductList(1);
        c.store();
        std::string err;
        ASSERT_TRUE(world.loadSceneNow(smallLevel(), err)) << err;
        EXPECT_EQ(MainGameController::gameMode, GameMode::FreePlay);
        EXPECT_TRUE(MainGameController::canUseCandy);
        ASSERT_TRUE(until([] { return MainGameController::gameIsFinished.get(); }, 300));
        EXPECT_EQ(driver().customerCount, driver().maxCustomer + 1);
        EXPECT_GT(driver().customerCount, 1);
    }
}

// Free play counts the seconds used and rates a win by what is left of the level's career time,
// so a slow free-play win is worth one star, not three.
TEST_F(LevelDriver, FreePlayWinsAreRatedAgainstTheLevelsTime) {
    kv::Store::setInt("firstburger", 1);
    play(smallLevel(), 1, 2, "FREEPLAY");
    MainGameController& gc = driver();
    ASSERT_EQ(gc.availableTime, gc.availableLevelTime[1]);
    const int allowed = gc.availableTime;
    struct Case {
        int used, stars;
    };
    for (Case c : {Case{0, 3}, Case{allowed / 2 - 1, 3}, Case{allowed / 2 + 1, 2}, Case{allowed - allowed / 4 - 1, 2},
                   Case{allowed, 1}, Case{allowed * 3, 1}}) {
        kv::Store::get().deleteKey("star_1_2");
        MainGameController::gameTime = c.used;
        EXPECT_EQ(gc.SaveStar(), c.stars) << c.used << " s used of " << allowed;
    }
}

// A tutorial can always be finished: the kitchen extras bought in the shop stay off while it runs
// (a ready patty from the warmer would skip the hand past its steps and switch every dispenser
// off), and are back in the next ordinary level.
TEST_F(LevelDriver, ShopExtrasStayOffInATutorial) {
    for (int item = 1; item <= 3; ++item) kv::Store::setInt(StoreKeys::shopItem(item), 1);
    for (int level : {1, 3, 6, 9, 13, 15, 18}) {
        play("ThemeRestaurent", 1, level);
        ASSERT_TRUE(driver().isTutorial) << level;
        for (kv::ObjectRef extra : driver().additionalItems) EXPECT_FALSE(extra->activeSelf()) << level;
    }
    kv::Store::setInt("firstburger", 1);
    play("ThemeRestaurent", 1, 2);
    for (kv::ObjectRef extra : driver().additionalItems) EXPECT_TRUE(extra->activeSelf());
}

// After a win on a theme's last level every button that shows can be tapped at any time, and
// every way out opens the next theme, once.
TEST_F(LevelDriver, LastLevelOfATheme) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{"NextButton", "RestaurentThemeLevel"}, Case{"HomeButton", "MainScene"},
                   Case{"ShopButton", "UpgradeScene"}, Case{"ReplayButton", "ThemeRestaurent"},
                   Case{"RainHomeButton", "MainScene"}}) {
        SCOPED_TRACE(c.button);
        kv::Store::deleteAll();
        for (const char* key : {"firstburger", "firsthotdog", "firstCheesBurger", "firstcheeshotdog", "firsttea",
                                "firstjuice", "firstpopcorn"})
            kv::Store::setInt(key, 1);
        play("ThemeRestaurent", 1, 30);
        MainGameController& gc = driver();
        MainGameController::totalMoneyMade = MainGameController::requiredBalance;
        gc.deadCustomerCount = gc.maxCustomer + 1;  // the last customer has walked out
        frames(1);
        ASSERT_TRUE(active("GameWinPanel"));
        seconds(6);  // the congratulation card is up
        ASSERT_TRUE(active("Congratulations"));
        kv::GameObject* button = nullptr;
        for (kv::GameObject* g : world.sceneObjects())
            if (g->name == c.button && g->activeInHierarchy()) button = g;
        ASSERT_NE(button, nullptr);
        kv::Vec2 p;
        std::string err;
        ASSERT_TRUE(kv::screenPointOf(*button, p, err)) << err;
        world.input().queue({kv::InputEvent::Kind::MouseDown, p, ""});
        world.step();
        world.input().queue({kv::InputEvent::Kind::MouseUp, p, ""});
        frames(2);
        EXPECT_EQ(world.activeScene(), c.scene);
        EXPECT_EQ(kv::Store::getInt(StoreKeys::maxUnlockTheme), 2);
        if (std::string(c.button) == "NextButton") {
            ThemeUnlock::afterWonLevel();  // a second way out after the first
            EXPECT_EQ(kv::Store::getInt(StoreKeys::maxUnlockTheme), 2) << "only one theme opens";
        }
    }
}

// Every play scene holds every kitchen object its theme's hide tables name, and each scene loads
// at every level of its theme without error.
TEST_F(LevelDriver, PlayScenesHoldTheNamedKitchenObjects) {
    const std::map<std::string, std::vector<const char*>> named = {
        {"ThemeRestaurent", {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "HotDogIngredients", "CoffeeMaker",
                             "PopCornMaker", "AdditionalBurger", "WhiteSauce", "BurgerIngredients", "PanGrill"}},
        {"ThemeSeaBeach", {"Fish_1", "Fish_2", "CoconutBasket", "fruits", "Juicer", "IceCream maker1", "Stove",
                           "Stove_2", "singlePlate_4", "Lemon"}},
        {"ThemeHome", {"Pasta", "Egg Grill", "Soup", "Egg", "Cup", "Milk", "SandwitchObjects", "Grill_2", "Grill_3",
                       "Grill_4"}},
        {"ThemeBakery", {"IceCreamRack", "DonutRack", "PastryRack", "CakeRack", "JuiceBar"}},
    };
    int theme = 1;
    for (const auto& scene : {"ThemeRestaurent", "ThemeSeaBeach", "ThemeHome", "ThemeBakery"}) {
        play(scene, theme, 30);
        for (const char* name : named.at(scene)) EXPECT_TRUE(active(name)) << scene << ": " << name;
        MainGameController& gc = driver();
        EXPECT_EQ(gc.targetCoin.size(), 30u) << scene;
        EXPECT_EQ(gc.customerTime.size(), 30u) << scene;
        for (kv::ObjectRef t : gc.customers) {
            auto* c = t->getComponent<CustomerController>();
            EXPECT_EQ(c->productTemplates().size(), c->productPictures().size());
        }
        ++theme;
    }
}

}  // namespace
