// The app-open advertisement: one instance for the whole run, kept across scene loads.
// Openscript loads one on the run's first trip to the background and shows the loaded one when
// the player comes back, unless the game itself had sent them away.
#pragma once
#include <string>

#include "platform/ad_network.h"
#include "platform/engine.h"

class AppOpenAdManager : public kv::Component {
    KV_COMPONENT(AppOpenAdManager)
public:
    static kv::PerWorld<kv::CompRef<AppOpenAdManager>> Instance;
    std::string AD_UNIT_ID;
    kv::AdId ad = 0;  // the loaded advertisement, 0 when none
    bool isShowingAd = false;
    int loadRequests = 0;
    int adsShown = 0;
    static void bindFields(kv::FieldBinder<AppOpenAdManager>& b);

    void awake() override;
    void onDestroy() override;
    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();
    // The shared instance, when one exists (a scene opened directly has none).
    static AppOpenAdManager* shared() { return Instance->get(); }

private:
    kv::AdId loading_ = 0;  // asked for, not answered yet
    kv::AdId onScreen_ = 0;  // shown: a new one may load meanwhile
    void onAdEvent(kv::AdId id, kv::AdEvent event, const std::string& message);
    void drop(kv::AdId& id);
};
