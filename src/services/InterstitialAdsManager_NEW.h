// The interstitial advertisement manager: one instance for the whole run, kept across scene
// loads. It keeps one interstitial loaded from the ad network (a new one after every close) and
// shows it when the game leaves a result or pause panel and on the main menu's Play.
#pragma once
#include <string>

#include "platform/ad_network.h"
#include "platform/engine.h"

class InterstitialAdsManager_NEW : public kv::Component {
    KV_COMPONENT(InterstitialAdsManager_NEW)
public:
    static kv::PerWorld<kv::CompRef<InterstitialAdsManager_NEW>> _Interstitial_Ads_Manager;
    static kv::PerWorld<int> UserAge;  // the player's age in years; 0 until the manager starts
    std::string adUnitId;
    kv::AdId interstitial = 0;  // the network's advertisement, 0 before the first request
    int showRequests = 0;       // how often the game asked for an interstitial

    static void bindFields(kv::FieldBinder<InterstitialAdsManager_NEW>& b);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void RequestInterstitial();
    void showInterstitial();
    // Asks the shared instance, when one exists (a scene opened directly has none).
    static void showShared();

    // The network's events for the manager's advertisement (KeptAd::reload routes them here).
    void onAdEvent(kv::AdEvent event);
};
