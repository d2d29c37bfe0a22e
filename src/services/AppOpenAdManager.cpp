#include "services/AppOpenAdManager.h"

#include "services/SharedInstance.h"

kv::CompRef<AppOpenAdManager> AppOpenAdManager::Instance;

void AppOpenAdManager::bindFields(kv::FieldBinder<AppOpenAdManager>& b) {
    b.staticField("Instance", &AppOpenAdManager::Instance);
    b.field("loadRequests", &AppOpenAdManager::loadRequests)
        .field("adsShown", &AppOpenAdManager::adsShown)
        .field("isAdAvailable", &AppOpenAdManager::isAdAvailable);
    b.method("LoadAd", &AppOpenAdManager::LoadAd).method("ShowAdIfAvailable", &AppOpenAdManager::ShowAdIfAvailable);
}

void AppOpenAdManager::awake() { claimSharedInstance(*this, Instance); }

void AppOpenAdManager::LoadAd() {
    ++loadRequests;
    isAdAvailable = true;
}

// Like an ad network that fetches the next ad as one is shown, the stand-in stays loaded.
void AppOpenAdManager::ShowAdIfAvailable() {
    if (isAdAvailable) ++adsShown;
}

KV_REGISTER_COMPONENT(AppOpenAdManager)
