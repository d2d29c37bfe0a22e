// The rewarded video manager: one instance for the whole run, kept across scene loads. It keeps
// one rewarded video loaded from the ad network (a new one after every close); a video watched to
// the end pays the result panel's video reward, which the open result panel counts up at once.
// The open result panel is told how each video it asked for ended: paid, closed early, or none
// to show.
#pragma once
#include <functional>
#include <string>

#include "platform/ad_network.h"
#include "platform/engine.h"

class GameUIController;
enum class VideoOutcome;

class RewardedAdsManager : public kv::Component {
    KV_COMPONENT(RewardedAdsManager)
public:
    static kv::PerWorld<kv::CompRef<RewardedAdsManager>> _Rewarded_Ads_Manager;
    std::string adUnitId;
    kv::AdId rewardedAd = 0;  // the network's advertisement, 0 before the first load
    bool _enablePerPlacementMode = true;
    int showRequests = 0;  // how often the game asked for a rewarded video
    int rewardsPaid = 0;
    bool paidThisShow = false;  // the video on screen has paid its reward

    static void bindFields(kv::FieldBinder<RewardedAdsManager>& b);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void LoadRewardedAd();
    void ShowRewardedVideo();
    void reward_user_code();
    // Asks the shared instance, when one exists (a scene opened directly has none).
    static void showShared();

    // The network's events for the manager's advertisement (KeptAd::reload routes them here).
    void onAdEvent(kv::AdEvent event);

private:
    void tellOpenPanels(VideoOutcome outcome);
    void forEachOpenPanel(const std::function<void(GameUIController&)>& action);
};
