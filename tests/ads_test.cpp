// Advertisements: the content rating by age, the single managers across scene loads, a failed
// load that the next request retries, and no app-open advertisement on the return from one the
// game showed itself. The rewarded video's coins are played through in
// tests/scenarios/ads_rewarded_video.kvs.
#include <ctime>

#include "level_fixture.h"
#include "platform/ad_network.h"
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
    InterstitialAdsManager_NEW::_Interstitial_Ads_Manager->RequestInterstitial();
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
