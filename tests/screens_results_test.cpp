// The result panels at the end of a level: the coin count-up, the buttons that leave the level
// with the theme unlock rule, and the stars of a win.
#include <functional>

#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "level/GameUIController.h"
#include "level/StarHandler.h"
#include "platform/ui.h"
#include "screens_fixture.h"
#include "services/InterstitialAdsManager_NEW.h"

namespace {

// Tests what happens when a level ends. The panel is activated and given the coins earned and the
// outcome; it shows the balance without those coins, waits half a second and counts up to the full
// balance in 20 frames. Its buttons then pick the next scene, and the ones tested after a win at
// level 30 may unlock the following theme in the store. Balance, theme, level and previous scene
// are statics that the panel reads or writes, so the tests set them before they act. The star row
// is tested apart, on the bare fixture.
class ResultPanelTest : public ScreensWorld {
protected:
    GameUIController* panel = nullptr;
    kv::ObjectRef levelLabel, totalLabel, shadow;

    void SetUp() override {
        ScreensWorld::SetUp();
        shadow = keep(world.create("BlackShadow"));
        shadow->setActive(false);
        // The panel is kept because the button cases load a scene per round and go on using the
        // same panel pointer.
        kv::ObjectRef p = keep(world.create("GameWinPanel"));
        p->setActive(false);
        levelLabel = world.create("LevelCoin", p);
        levelLabel->addComponent<kv::UILabel>();
        totalLabel = world.create("TotalCoin", p);
        totalLabel->addComponent<kv::UILabel>();
        panel = &p->addComponent<GameUIController>();
        panel->levelText = levelLabel;
        panel->totalText = totalLabel;
        panel->BlackShadow = shadow;
        panel->panelId = 1;
    }

    // What the level driver does at the end of a level.
    void endLevel(float levelCoin, bool won) {
        // Activated first, then given its numbers, so SetText works on a live panel.
        panel->gameObject().setActive(true);
        panel->SetText(levelCoin, won);
    }
    std::string total() { return labelText(totalLabel); }

    // The total of each frame from the first step after the half-second pause on, for 20 frames.
    std::vector<std::string> countSteps(const std::string& start) {
        std::vector<std::string> steps;
        // Looks for the first change of the text, since the exact frame in which the pause ends
        // may shift by one. If nothing changes within three frames the result stays empty, and the
        // callers' size check fails.
        for (int i = 0; i < 3 && steps.empty(); ++i) {  // the pause ends within a frame of 0.5 s
            world.step();
            if (total() != start) steps.push_back(total());
        }
        while (!steps.empty() && steps.size() < 20) {
            world.step();
            steps.push_back(total());
        }
        return steps;
    }
};

TEST_F(ResultPanelTest, CountsTheBalanceUpAfterHalfASecondOneStepAFrame) {
    Globals::_totalGameCoin = 500;
    endLevel(60, true);
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_EQ(labelText(levelLabel), "60");
    // The balance of 500 already contains the 60 earned, so the count starts at 500 - 60 = 440.
    EXPECT_EQ(total(), "440");
    frames(24);
    EXPECT_EQ(total(), "440");
    std::vector<std::string> steps = countSteps("440");
    ASSERT_EQ(steps.size(), 20u);
    // 60 coins over 20 frames make 3 a frame: 443, 446 and so on up to 500 in the last one.
    for (size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(steps[k], std::to_string(440 + 3 * (k + 1)));
    frames(5);
    EXPECT_EQ(total(), "500");
}

TEST_F(ResultPanelTest, CountUpOfUnevenAmountsEndsOnTheWholeBalance) {
    Globals::_totalGameCoin = 101.5f;
    endLevel(7, false);
    // The start, 101.5 - 7, is shown with its fraction, while the counting steps are rounded down.
    // That makes the first step, 94, differ from the start, which countSteps relies on.
    EXPECT_EQ(total(), "94.5");
    frames(24);
    std::vector<std::string> steps = countSteps("94.5");
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_EQ(steps[0], "94");  // floor(94.5 + 0.35)
    EXPECT_EQ(steps[2], "95");  // floor(94.5 + 1.05)
    EXPECT_EQ(steps[19], "101");  // floor of the balance
}

TEST_F(ResultPanelTest, RewardedVideoCountsUpTheStoredBalanceByTwenty) {
    // The balance comes from the store here, not from the static: 320 stored, shown as 320 - 20 =
    // 300 at first.
    kv::Store::setFloat(StoreKeys::gameCoin, 320);
    endLevel(0, false);
    panel->AfterShowAds();
    EXPECT_EQ(total(), "300");
    // Pause and count-up take about 25 + 20 frames, so 50 are enough to reach the end.
    frames(50);
    EXPECT_EQ(total(), "320");
}

TEST_F(ResultPanelTest, FliesInBelowTheCentreAndTakesTheShadowAlong) {
    endLevel(10, true);
    seconds(0.6f);
    kv::Vec3 p = panel->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -0.1f, 1e-4);
    panel->gameObject().setActive(false);
    EXPECT_FALSE(shadow->activeSelf());
}

// Which scene a button opens, and whether the next theme is unlocked on the way.
TEST_F(ResultPanelTest, ButtonsAndTheThemeUnlockRule) {
    // A storedMaxTheme of 0 stands for a missing key. The last two fields are the values expected
    // after the button.
    struct Case {
        const char* what;
        void (GameUIController::*button)();
        bool won;
        int theme, level, storedMaxTheme;
        std::string scene;
        int maxThemeAfter, levelAfter;
    };
    using G = GameUIController;
    // A theme is unlocked when a win at level 30 happens in the newest open theme: theme 2 with 2
    // stored gives 3. Theme 1 with 3 stored changes nothing, and theme 4 is the last. A missing
    // key counts as theme 1, so winning there stores 2. Only Next in mid-theme raises the level, 7
    // to 8; after level 30 it stays 30.
    const Case cases[] = {
        {"next mid-theme", &G::OnNextButtonClicked, true, 1, 7, 1, "Level", 1, 8},
        {"next after 30, newest theme", &G::OnNextButtonClicked, true, 2, 30, 2, "RestaurentThemeLevel", 3, 30},
        {"next after 30, older theme", &G::OnNextButtonClicked, true, 1, 30, 3, "RestaurentThemeLevel", 3, 30},
        {"next after 30 of theme 4", &G::OnNextButtonClicked, true, 4, 30, 4, "RestaurentThemeLevel", 4, 30},
        {"home after a win at 30", &G::OnHomeButtonClicked, true, 3, 30, 3, "MainScene", 4, 30},
        {"home after a loss at 30", &G::OnHomeButtonClicked, false, 3, 30, 3, "MainScene", 3, 30},
        {"home mid-theme", &G::OnHomeButtonClicked, true, 1, 12, 1, "MainScene", 1, 12},
        {"shop after a win at 30", &G::OnShopButtonClicked, true, 1, 30, 1, "UpgradeScene", 2, 30},
        {"shop after a loss at 30", &G::OnShopButtonClicked, false, 1, 30, 1, "UpgradeScene", 1, 30},
        {"replay after a win at 30", &G::OnReplayButtonClicked, true, 1, 30, 1, "Level", 2, 30},
        {"replay after a loss at 30", &G::OnReplayButtonClicked, false, 1, 30, 1, "Level", 1, 30},
        {"home after a win at 30, key missing", &G::OnHomeButtonClicked, true, 1, 30, 0, "MainScene", 2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        world.loadSceneNow("Level", err);
        loads.clear();
        Globals::currentTheme = c.theme;
        Globals::currentLavel = c.level;
        // Emptied for each case, because only the shop button may fill it, with the scene to come
        // back to.
        Globals::prevSceneName->clear();
        if (c.storedMaxTheme == 0)
            kv::Store::get().deleteKey(StoreKeys::maxUnlockTheme);  // never visited the theme screen
        else
            kv::Store::setInt(StoreKeys::maxUnlockTheme, c.storedMaxTheme);
        // Set directly instead of through endLevel, so no count-up runs alongside the button.
        panel->isWin = c.won;
        std::invoke(c.button, panel);
        world.step();
        EXPECT_EQ(loads, std::vector<std::string>{c.scene});
        EXPECT_EQ(kv::Store::getInt(StoreKeys::maxUnlockTheme), c.maxThemeAfter);
        EXPECT_EQ(Globals::currentLavel, c.levelAfter);
        EXPECT_EQ(Globals::prevSceneName, c.button == &G::OnShopButtonClicked ? "Level" : "");
    }
}

TEST_F(ResultPanelTest, LeavingShowsAnInterstitialExceptThroughTheShop) {
    kv::ObjectRef ads = world.create("Ads");
    auto& manager = ads->addComponent<InterstitialAdsManager_NEW>();
    // A level in mid-theme, so that Next goes straight on and the unlock rule stays out of this
    // test.
    Globals::currentLavel = 3;
    panel->OnNextButtonClicked();
    world.step();
    EXPECT_EQ(manager.showRequests, 1);
    panel->OnShopButtonClicked();
    world.step();
    // Still 1: the shop button has added no request.
    EXPECT_EQ(manager.showRequests, 1);
    // The static reference would outlast this test's world and the ads object in it.
    InterstitialAdsManager_NEW::_Interstitial_Ads_Manager.get() = {};
}

TEST_F(ScreensWorld, StarsOfTheRunPopIn) {
    kv::ObjectRef row = world.create("Stars");
    std::vector<kv::UITweenScale*> pops;
    for (int i = 0; i < 3; ++i) {
        kv::ObjectRef star = world.create("Star" + std::to_string(i + 1), row);
        // Star and tween both start at rest: scale 0 and the tween disabled, so a star that grows
        // has been started by SetStarHere.
        star->transform.setLocalScale({0, 0, 0});
        auto& pop = star->addComponent<kv::UITweenScale>();
        pop.from = {0, 0, 0};
        pop.to = {1, 1, 1};
        pop.duration = 0.3f;
        pop.setEnabled(false);
        pops.push_back(&pop);
    }
    auto& stars = row->addComponent<StarHandler>();
    stars.SetStarHere(2);
    // Enough for both 0.3 s tweens to finish, even with the second starting up to 0.2 s in.
    seconds(0.5f);
    EXPECT_EQ(stars._thisCount, 2);
    EXPECT_FLOAT_EQ(row->transform.child(0)->transform.localScale().x, 1);
    EXPECT_FLOAT_EQ(row->transform.child(1)->transform.localScale().x, 1);
    // The third star was not earned and must stay at scale 0.
    EXPECT_FLOAT_EQ(row->transform.child(2)->transform.localScale().x, 0);
}

}  // namespace
