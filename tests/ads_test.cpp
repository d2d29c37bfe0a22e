// Advertisements: the content rating by age, the single managers across scene loads, a failed
// load that the next request retries, and no app-open advertisement on the return from one the
// game showed itself; the result panel says how a rewarded video ended. The rewarded video's coins
// are played through in tests/scenarios/ads_rewarded_video.kvs.
#include <ctime>
#include <memory>

#include "kitchen_player_input.h"
#include "level_fixture.h"
#include "level/GameUIController.h"
#include "level/MainGameController.h"
#include "platform/ad_network.h"
#include "platform/scenario.h"
#include "platform/ui.h"
#include "services/AdRating.h"
#include "services/AppOpenAdManager.h"
#include "services/InterstitialAdsManager_NEW.h"

struct RatingRow {
    int birthYear;  // as stored in "AGE"; 0: none
    const char* interstitial;  // nullptr: the load leaves the rating as it is
    const char* appOpen;
};

TEST(AdRating, FollowsTheAgeTable) {
    const RatingRow rows[] = {
        {0, "PG", "PG"},        // no age: born 2015, 10 in 2025
        {1950, "PG", "PG"},     // not above 1950: counts as 2015 too
        {2017, "G", "G"},       // 8
        {2016, "PG", "PG"},     // 9
        {2013, "PG", "PG"},     // 12
        {2012, nullptr, "T"},   // 13
        {2008, nullptr, "T"},   // 17
        {2007, nullptr, "MA"},  // 18
        {1951, nullptr, "MA"},
    };
    for (const RatingRow& r : rows) {
        const int age = adUserAge(r.birthYear, 2025);
        const char* inter = adRatingForAge(age, AdRatingColumn::InterstitialAndRewarded);
        EXPECT_STREQ(inter, r.interstitial) << "born " << r.birthYear;
        EXPECT_STREQ(adRatingForAge(age, AdRatingColumn::AppOpen), r.appOpen) << "born " << r.birthYear;
    }
}

class Ads : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        std::tm t{};
        t.tm_year = 2025 - 1900;
        t.tm_mon = 5;
        t.tm_mday = 1;
        world.fixedNow = timegm(&t);
        kv::AdNetwork::fillRate = 1;
    }
    void TearDown() override {
        kv::AdNetwork::fillRate = 0;
        kv::AdNetwork::failLoads = false;
        LevelWorld::TearDown();
    }
    void load(const char* scene) {
        std::string err;
        ASSERT_TRUE(world.loadSceneNow(scene, err)) << err;
        frames(1);
    }
    kv::AdNetwork& network() { return *kv::AdNetwork::shared(); }
    void closeTheAd() {
        kv::GameObject* close = kv::find("AdClose");
        ASSERT_NE(close, nullptr) << "no close button on screen";
        ASSERT_TRUE(close->getComponent<kv::UIButton>()->click());
        frames(2);
    }
};

TEST_F(Ads, AnAdultsInterstitialKeepsTheRatingTheAppOpenLoadSet) {
    kv::Store::setInt("AGE", 2000);
    load("MainScene");
    seconds(1);
    EXPECT_EQ(InterstitialAdsManager_NEW::UserAge, 25);
    EXPECT_EQ(network().maxAdContentRating, "");  // the network's default
    AppOpenAdManager::shared()->LoadAd();
    EXPECT_EQ(network().maxAdContentRating, "MA");
    InterstitialAdsManager_NEW::_Interstitial_Ads_Manager->get()->RequestInterstitial();
    EXPECT_EQ(network().maxAdContentRating, "MA");
}

TEST_F(Ads, OneNetworkAndOneManagerOfEachKindAcrossSceneLoads) {
    load("MainScene");
    load("MainScene");
    load("SelectTheme");
    for (const char* name : {"AdNetwork", "InterstitialAds", "AppOpenAds", "AppPause"})
        EXPECT_EQ(world.findAllNamed(name).size(), 1u) << name;
    EXPECT_EQ(network().maxAdContentRating, "PG");  // no age stored: 10 years old
}

TEST_F(Ads, AFailedLoadLetsTheGameGoOnAndTheNextRequestTriesAgain) {
    kv::AdNetwork::failLoads = true;
    load("MainScene");
    seconds(1);
    InterstitialAdsManager_NEW::showShared();
    frames(1);
    EXPECT_EQ(network().showing, "");
    EXPECT_EQ(network().loadRequests, 2);  // the start's load and this request's
    seconds(1);

    kv::AdNetwork::failLoads = false;
    InterstitialAdsManager_NEW::showShared();
    frames(1);
    EXPECT_EQ(network().loadRequests, 3);
    seconds(1);
    InterstitialAdsManager_NEW::showShared();
    frames(1);
    EXPECT_EQ(network().showing, "interstitial");
    EXPECT_EQ(kv::find("AdClose"), nullptr);  // only after the countdown
    seconds(7);  // the five-second countdown, at any frame rate
    closeTheAd();
    EXPECT_EQ(network().showing, "");

    // Back from the game's own advertisement: no app-open one; the next return shows it.
    AppOpenAdManager::shared()->LoadAd();
    seconds(1);
    world.applicationPause(true);
    world.applicationPause(false);
    frames(1);
    EXPECT_EQ(network().showing, "");
    world.applicationPause(true);
    world.applicationPause(false);
    frames(1);
    EXPECT_EQ(network().showing, "app-open");
}

// The advertisements as a player meets them, by taps from the splash.
class AdsThroughTheMenus : public Ads {
protected:
    void tap(const std::string& name) {
        kv::GameObject* g = world.find(name);
        ASSERT_NE(g, nullptr) << name << " in " << world.activeScene();
        kv::Vec2 p;
        std::string err;
        ASSERT_TRUE(kv::screenPointOf(*g, p, err)) << err;
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::MouseDown, p, ""});
        world.step();
        world.input().queue(kv::InputEvent{kv::InputEvent::Kind::MouseUp, p, ""});
        frames(2);
    }
    void startAtTheSplash() {
        world.time().targetFrameRate = 50;  // as the window runs the menus
        load("Splash");
        seconds(3.2f);
    }
};

// The managers load their first advertisements on the splash, for an unknown player (10 years
// old: "PG"). A child who answers the age gate with 2020 gets "G" from the answer on, and what was
// loaded before is asked for again.
TEST_F(AdsThroughTheMenus, TheRatingFollowsTheAgeAsSoonAsItIsGiven) {
    startAtTheSplash();
    ASSERT_EQ(world.activeScene(), "Agescene");
    EXPECT_EQ(network().maxAdContentRating, "PG");
    const int loadsBefore = network().loadRequests;
    tap("UpButton");  // 2010
    for (int i = 0; i < 10; ++i) tap("UpButton");
    ASSERT_EQ(kv::find("Year")->getComponent<kv::UILabel>()->text, "2020");
    tap("ConfirmButton");
    EXPECT_EQ(world.activeScene(), "MainScene");
    EXPECT_EQ(network().maxAdContentRating, "G");
    EXPECT_EQ(InterstitialAdsManager_NEW::UserAge, 5);
    EXPECT_EQ(network().loadRequests, loadsBefore + 1) << "the interstitial loaded before is asked for again";
    seconds(1);
    tap("PlayButton");
    EXPECT_EQ(network().showing, "interstitial");
    EXPECT_EQ(network().maxAdContentRating, "G");
}

// An interstitial over a level that has just been opened: nothing of the level runs beneath it
// (the clock, the target's pop-up, the first customer), although the scene sets its time scale as
// it opens. And at most one interstitial in three minutes: the Replay right after Play shows none.
TEST_F(AdsThroughTheMenus, NothingOfALevelRunsBehindAnInterstitialAndTheyAreCapped) {
    kv::Store::setInt("AGE", 2000);
    kv::Store::setInt("UnlockLevel", 3);
    kv::Store::setInt("showindicator", 1);
    kv::Store::setInt("firstburger", 1);
    startAtTheSplash();
    ASSERT_EQ(world.activeScene(), "MainScene");
    seconds(1);
    tap("PlayButton");
    ASSERT_EQ(network().showing, "interstitial");
    seconds(5.5f);
    closeTheAd();
    tap("Level2");
    ASSERT_EQ(world.activeScene(), "ThemeRestaurent");
    seconds(MainGameController::kIntroSeconds + 1);  // the pause button works once play has begun
    tap("PauseButton");
    ASSERT_TRUE(kv::find("PausePanel"));
    tap("ReplayButton");
    frames(1);
    EXPECT_EQ(network().showing, "") << "within three minutes of the last one";
    EXPECT_EQ(network().adsShown, 1);

    // Three minutes later (the player paused and went for a coffee), Replay brings one.
    seconds(MainGameController::kIntroSeconds + 1);
    tap("PauseButton");
    seconds(181);
    tap("ReplayButton");
    ASSERT_EQ(network().showing, "interstitial");
    ASSERT_EQ(world.activeScene(), "ThemeRestaurent");
    const int clock = MainGameController::gameTime;
    const double gameTimeAtStart = world.time().time;
    seconds(5.5f);
    EXPECT_EQ(MainGameController::gameTime, clock);
    EXPECT_EQ(world.time().time, gameTimeAtStart);
    EXPECT_EQ(driver().customerCount, 0);
    closeTheAd();
    EXPECT_EQ(network().showing, "");
    seconds(MainGameController::kIntroSeconds + 2);
    EXPECT_GT(driver().customerCount, 0) << "the level goes on once the advertisement is closed";
}

// A new player's first level, won, and the video offered under the result panel: the caption
// under its button says how each video ended (closed early, watched, none to show), for a few
// seconds, and then offers the video again.
TEST_F(AdsThroughTheMenus, TheResultPanelSaysHowTheVideoEnded) {
    startAtTheSplash();
    ASSERT_EQ(world.activeScene(), "Agescene");
    tap("UpButton");
    tap("ConfirmButton");
    seconds(1);
    tap("PlayButton");
    ASSERT_EQ(network().showing, "interstitial");
    seconds(5.5f);
    tap("AdClose");
    tap("Level1");
    ASSERT_EQ(world.activeScene(), "HelperScene");  // the help pages come first
    for (int page = 0; page < 3; ++page) tap("NextButton");
    ASSERT_EQ(world.activeScene(), "ThemeRestaurent");
    std::unique_ptr<kv::KitchenPlayer> player = kv::makeKitchenPlayer(1);
    ASSERT_NE(player, nullptr);
    playLevelByGestures(world, *player, 600);
    ASSERT_TRUE(MainGameController::gameIsFinished);
    seconds(1.5f);
    kv::GameObject* panel = kv::find("GameWinPanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    auto caption = [&] { return panel->transform.find("WatchVideoButton/VideoLabel")->getComponent<kv::UILabel>()->text; };
    const float noteSeconds = panel->getComponent<GameUIController>()->videoNoteSeconds;
    const float coins = kv::Store::getFloat("gameCoin");
    EXPECT_EQ(caption(), "Watch: +20 coins");

    const struct {
        const char* what;
        float watched;    // seconds before the close button is tapped
        bool lastVideo;   // the network has no video after this one
        float coinsPaid;
        const char* said;
    } videos[] = {
        {"closed early", 2, false, 0, "Closed early: no coins"},
        {"watched to its end", network().videoSeconds + 0.5f, true, 20, "Video watched: +20 coins"},
    };
    float paid = 0;
    for (const auto& v : videos) {
        SCOPED_TRACE(v.what);
        tap("WatchVideoButton");
        ASSERT_EQ(network().showing, "rewarded");
        seconds(v.watched);
        if (v.lastVideo) kv::AdNetwork::fillRate = 0;
        tap("AdClose");
        ASSERT_EQ(network().showing, "");
        paid += v.coinsPaid;
        EXPECT_EQ(kv::Store::getFloat("gameCoin"), coins + paid);
        EXPECT_EQ(caption(), v.said);
        seconds(noteSeconds + 0.5f);
        EXPECT_EQ(caption(), "Watch: +20 coins");
    }

    // None to show: the tap says so instead of doing nothing.
    tap("WatchVideoButton");
    EXPECT_EQ(network().showing, "");
    EXPECT_EQ(caption(), "No video right now: try again soon");
    EXPECT_EQ(kv::Store::getFloat("gameCoin"), coins + paid);
}
