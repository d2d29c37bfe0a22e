// The rewarded video manager: one instance for the whole run, kept across scene loads.
// Stand-in until the ad network is wired: it takes the game's requests and shows nothing.
#pragma once
#include "platform/engine.h"

class RewardedAdsManager : public kv::Component {
    KV_COMPONENT(RewardedAdsManager)
public:
    static kv::CompRef<RewardedAdsManager> _Rewarded_Ads_Manager;
    int showRequests = 0;  // how often the game asked for a rewarded video

    static void bindFields(kv::FieldBinder<RewardedAdsManager>& b);

    void awake() override;

    void ShowRewardedVideo();
    // Asks the shared instance, when one exists (a scene opened directly has none).
    static void showShared();
};
