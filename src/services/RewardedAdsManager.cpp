#include "services/RewardedAdsManager.h"

kv::CompRef<RewardedAdsManager> RewardedAdsManager::_Rewarded_Ads_Manager;

void RewardedAdsManager::bindFields(kv::FieldBinder<RewardedAdsManager>& b) {
    b.field("showRequests", &RewardedAdsManager::showRequests);
    b.staticField("_Rewarded_Ads_Manager", &RewardedAdsManager::_Rewarded_Ads_Manager);
    b.method("ShowRewardedVideo", &RewardedAdsManager::ShowRewardedVideo);
}

void RewardedAdsManager::awake() {
    // A handle kept from an earlier run of the world may name this very object again.
    if (auto* existing = _Rewarded_Ads_Manager.get(); existing && existing != this) {
        world().destroyImmediate(objectRef());
        return;
    }
    world().dontDestroyOnLoad(objectRef());
    _Rewarded_Ads_Manager = objectRef();
}

void RewardedAdsManager::ShowRewardedVideo() { ++showRequests; }

void RewardedAdsManager::showShared() {
    if (auto* m = _Rewarded_Ads_Manager.get()) m->ShowRewardedVideo();
}

KV_REGISTER_COMPONENT(RewardedAdsManager)
