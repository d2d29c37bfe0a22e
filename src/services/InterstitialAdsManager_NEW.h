// The interstitial advertisement manager: one instance for the whole run, kept across scene
// loads. Stand-in until the ad network is wired: it takes the game's requests and shows nothing.
#pragma once
#include "platform/engine.h"

class InterstitialAdsManager_NEW : public kv::Component {
    KV_COMPONENT(InterstitialAdsManager_NEW)
public:
    static kv::CompRef<InterstitialAdsManager_NEW> _Interstitial_Ads_Manager;
    int showRequests = 0;  // how often the game asked for an interstitial

    static void bindFields(kv::FieldBinder<InterstitialAdsManager_NEW>& b);

    void awake() override;

    void showInterstitial();
    // Asks the shared instance, when one exists (a scene opened directly has none).
    static void showShared();
};
