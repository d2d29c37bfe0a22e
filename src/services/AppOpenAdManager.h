// The app-open advertisement: one instance for the whole run, kept across scene loads. Stand-in
// until the ad network is wired: it counts the game's requests; once one has been requested an ad
// counts as loaded, and ShowAdIfAvailable counts it as shown.
#pragma once
#include "platform/engine.h"

class AppOpenAdManager : public kv::Component {
    KV_COMPONENT(AppOpenAdManager)
public:
    static kv::CompRef<AppOpenAdManager> Instance;
    int loadRequests = 0;
    int adsShown = 0;
    bool isAdAvailable = false;
    static void bindFields(kv::FieldBinder<AppOpenAdManager>& b);

    void awake() override;
    void LoadAd();
    void ShowAdIfAvailable();
    // The shared instance, when one exists (a scene opened directly has none).
    static AppOpenAdManager* shared() { return Instance.get(); }
};
