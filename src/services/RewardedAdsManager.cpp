#include "services/RewardedAdsManager.h"

#include "services/SharedInstance.h"

kv::CompRef<RewardedAdsManager> RewardedAdsManager::_Rewarded_Ads_Manager;

void RewardedAdsManager::bindFields(kv::FieldBinder<RewardedAdsManager>& b) {
    b.field("showRequests", &RewardedAdsManager::showRequests);
    b.staticField("_Rewarded_Ads_Manager", &RewardedAdsManager::_Rewarded_Ads_Manager);
    b.method("ShowRewardedVideo", &RewardedAdsManager::ShowRewardedVideo);
}

void RewardedAdsManager::awake() { claimSharedInstance(*this, _Rewarded_Ads_Manager); }

void RewardedAdsManager::ShowRewardedVideo() { ++showRequests; }

void RewardedAdsManager::showShared() {
    if (auto* m = _Rewarded_Ads_Manager.get()) m->ShowRewardedVideo();
}

KV_REGISTER_COMPONENT(RewardedAdsManager)
