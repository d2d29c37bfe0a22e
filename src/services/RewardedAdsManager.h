// The rewarded video manager: one instance for the whole run, kept across scene loads. It keeps
// one rewarded video loaded from the ad network (a new one after every close); a video watched to
// the end pays the result panel's video reward, which the open result panel counts up at once.
#pragma once
#include <string>

#include "platform/ad_network.h"
#include "platform/engine.h"

class RewardedAdsManager : public kv::Component {
    KV_COMPONENT(RewardedAdsManager)
public:
    static kv::CompRef<RewardedAdsManager> _Rewarded_Ads_Manager;
    std::string adUnitId;
    kv::AdId rewardedAd = 0;  // the network's advertisement, 0 before the first load
    bool _enablePerPlacementMode = true;
    int showRequests = 0;  // how often the game asked for a rewarded video
    int rewardsPaid = 0;

    static void bindFields(kv::FieldBinder<RewardedAdsManager>& b);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LoadRewardedAd();
    void ShowRewardedVideo();
    void reward_user_code();
    // Asks the shared instance, when one exists (a scene opened directly has none).
    static void showShared();

private:
    void onAdEvent(kv::AdEvent event);
};
