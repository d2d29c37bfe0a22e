/*
 * Shows rewarded videos, pays for those watched to the end and tells the open result panels how
 * each one ended. ShowRewardedVideo starts a show, and the network's events then arrive in
 * onAdEvent, which pays on RewardEarned and reports on Closed. The flag paidThisShow links the two
 * events, so the reward has to arrive before the close for the outcome to be Paid. Every ending
 * also loads the next video.
 */
#include "services/RewardedAdsManager.h"

#include "core/AdRequests.h"
#include "core/AppForeground.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "level/GameUIController.h"
#include "services/KeptAd.h"
#include "services/SharedInstance.h"

kv::PerWorld<kv::CompRef<RewardedAdsManager>> RewardedAdsManager::_Rewarded_Ads_Manager;

void RewardedAdsManager::bindFields(kv::FieldBinder<RewardedAdsManager>& b) {
    using C = RewardedAdsManager;
    b.field("adUnitId", &C::adUnitId)
        .field("rewardedAd", &C::rewardedAd)
        .field("_enablePerPlacementMode", &C::_enablePerPlacementMode)
        .field("showRequests", &C::showRequests)
        .field("rewardsPaid", &C::rewardsPaid)
        .field("paidThisShow", &C::paidThisShow);
    b.staticField("_Rewarded_Ads_Manager", &C::_Rewarded_Ads_Manager);
    b.method("ShowRewardedVideo", &C::ShowRewardedVideo);
}

void RewardedAdsManager::awake() { claimSharedInstance(*this, _Rewarded_Ads_Manager.get()); }

void RewardedAdsManager::start() { LoadRewardedAd(); }

void RewardedAdsManager::onDestroy() { KeptAd::release(rewardedAd); }

void RewardedAdsManager::LoadRewardedAd() { KeptAd::reload(*this, rewardedAd, kv::AdFormat::Rewarded, adUnitId); }

void RewardedAdsManager::onAdEvent(kv::AdEvent event) {
    switch (event) {
        case kv::AdEvent::RewardEarned:
            reward_user_code();
            AppForeground::appInBackground = false;
            break;
        case kv::AdEvent::Closed:
            // A show starts with paidThisShow false: RewardEarned then Closed gives Paid, while
            // Closed alone gives Forfeited.
            tellOpenPanels(paidThisShow ? VideoOutcome::Paid : VideoOutcome::Forfeited);
            LoadRewardedAd();
            AppForeground::appInBackground = false;
            break;
        case kv::AdEvent::FailedToShow:
            tellOpenPanels(VideoOutcome::Missing);
            LoadRewardedAd();
            break;
        default: break;
    }
}

void RewardedAdsManager::ShowRewardedVideo() {
    ++showRequests;
    if (KeptAd::ready(rewardedAd)) {
        // Reset before the show, so that a reward from the previous video cannot count for this
        // one and an event raised during the call is not overwritten.
        paidThisShow = false;
        KeptAd::show(rewardedAd);
    } else {
        // The panels hear at once that there is no video; the load that follows serves a later
        // request and does not show itself.
        tellOpenPanels(VideoOutcome::Missing);
        LoadRewardedAd();
    }
    AppForeground::appInBackground = false;
}

// The balance in memory grows with the stored one: the next level end or upgrade writes the
// balance in memory back, and would otherwise take the reward away again.
void RewardedAdsManager::reward_user_code() {
    // Starts from the stored balance, not the one in memory, and then gives both the same sum:
    // with 500 stored, each becomes 500 plus kVideoReward.
    const float coins = kv::Store::getFloat(StoreKeys::gameCoin) + GameUIController::kVideoReward;
    kv::Store::setFloat(StoreKeys::gameCoin, coins);
    Globals::_totalGameCoin = coins;
    ++rewardsPaid;
    paidThisShow = true;
    // Called last, when the balances and paidThisShow are already up to date. With no panel open
    // the reward is still paid.
    forEachOpenPanel([](GameUIController& panel) { panel.AfterShowAds(); });
}

void RewardedAdsManager::tellOpenPanels(VideoOutcome outcome) {
    forEachOpenPanel([outcome](GameUIController& panel) { panel.showVideoOutcome(outcome); });
}

void RewardedAdsManager::forEachOpenPanel(const std::function<void(GameUIController&)>& action) {
    // A panel whose object, or any parent of it, is inactive is skipped; if several are active,
    // each gets the action.
    for (kv::GameObject* go : world().sceneObjects())
        if (auto* panel = go->getComponent<GameUIController>(); panel && go->activeInHierarchy()) action(*panel);
}

void RewardedAdsManager::showShared() {
    if (auto* m = _Rewarded_Ads_Manager->get()) m->ShowRewardedVideo();
}

// The level's screens ask through core/AdRequests.h.
[[maybe_unused]] static const bool kAnswersLevels = (AdRequests::showRewardedVideo = &RewardedAdsManager::showShared, true);

KV_REGISTER_COMPONENT(RewardedAdsManager)
