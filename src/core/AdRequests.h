// What a level's screens ask of the advertisement services: an interstitial between levels and a
// rewarded video for coins. The services (services/InterstitialAdsManager_NEW, RewardedAdsManager)
// answer them once they are linked in; without them (a test of the level alone) nothing is shown.
#pragma once

struct AdRequests {
    using Request = void (*)();
    static inline Request showInterstitial = [] {};
    static inline Request showRewardedVideo = [] {};
};
