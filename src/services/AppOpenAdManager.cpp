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

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!isAdAvailable) return;
    ++adsShown;
    isAdAvailable = false;
}

KV_REGISTER_COMPONENT(AppOpenAdManager)
