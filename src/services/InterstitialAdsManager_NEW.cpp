#include "services/InterstitialAdsManager_NEW.h"

#include "services/SharedInstance.h"

kv::CompRef<InterstitialAdsManager_NEW> InterstitialAdsManager_NEW::_Interstitial_Ads_Manager;

void InterstitialAdsManager_NEW::bindFields(kv::FieldBinder<InterstitialAdsManager_NEW>& b) {
    b.field("showRequests", &InterstitialAdsManager_NEW::showRequests);
    b.staticField("_Interstitial_Ads_Manager", &InterstitialAdsManager_NEW::_Interstitial_Ads_Manager);
    b.method("showInterstitial", &InterstitialAdsManager_NEW::showInterstitial);
}

void InterstitialAdsManager_NEW::awake() { claimSharedInstance(*this, _Interstitial_Ads_Manager); }

void InterstitialAdsManager_NEW::showInterstitial() { ++showRequests; }

void InterstitialAdsManager_NEW::showShared() {
    if (auto* m = _Interstitial_Ads_Manager.get()) m->showInterstitial();
}

KV_REGISTER_COMPONENT(InterstitialAdsManager_NEW)
