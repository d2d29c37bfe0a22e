/*
 * Runs the interstitial's cycle through the KeptAd helpers: start works out the player's age and
 * requests the first advertisement, showInterstitial shows it, and the Closed event requests the
 * next. UserAge is shared state, read here and by the other managers' loads to choose a rating.
 * Level screens reach the shared instance through a function pointer set at the end.
 */
#include "services/InterstitialAdsManager_NEW.h"

#include <cstdio>

#include "core/AdRequests.h"
#include "core/AppForeground.h"
#include "core/StoreKeys.h"
#include "services/AdRating.h"
#include "services/KeptAd.h"
#include "services/SharedInstance.h"

kv::PerWorld<kv::CompRef<InterstitialAdsManager_NEW>> InterstitialAdsManager_NEW::_Interstitial_Ads_Manager;
kv::PerWorld<int> InterstitialAdsManager_NEW::UserAge{0};

void InterstitialAdsManager_NEW::bindFields(kv::FieldBinder<InterstitialAdsManager_NEW>& b) {
    b.field("adUnitId", &InterstitialAdsManager_NEW::adUnitId)
        .field("interstitial", &InterstitialAdsManager_NEW::interstitial)
        .field("showRequests", &InterstitialAdsManager_NEW::showRequests);
    b.staticField("_Interstitial_Ads_Manager", &InterstitialAdsManager_NEW::_Interstitial_Ads_Manager)
        .staticField("UserAge", &InterstitialAdsManager_NEW::UserAge);
    b.method("showInterstitial", &InterstitialAdsManager_NEW::showInterstitial);
}

void InterstitialAdsManager_NEW::awake() { claimSharedInstance(*this, _Interstitial_Ads_Manager.get()); }

void InterstitialAdsManager_NEW::start() {
    if (kv::AdNetwork* network = kv::AdNetwork::shared()) network->initialize();
    // Must come before the request, because KeptAd::reload reads UserAge to rate the advertisement
    // it loads.
    UserAge = adUserAge(kv::Store::getInt(StoreKeys::age), adCurrentYear());
    RequestInterstitial();
}

void InterstitialAdsManager_NEW::onDestroy() { KeptAd::release(interstitial); }

void InterstitialAdsManager_NEW::RequestInterstitial() {
    // The id is passed by reference: reload releases the old advertisement and writes the new id
    // into the field, or leaves it untouched when there is no network.
    KeptAd::reload(*this, interstitial, kv::AdFormat::Interstitial, adUnitId);
}

void InterstitialAdsManager_NEW::onAdEvent(kv::AdEvent event) {
    switch (event) {
        case kv::AdEvent::Loaded: std::fprintf(stderr, "kavro: interstitial loaded\n"); break;
        case kv::AdEvent::Opening: AppForeground::appInBackground = false; break;
        case kv::AdEvent::Closed:
            RequestInterstitial();
            AppForeground::appInBackground = false;
            break;
        // A failed load is not retried here; the next showInterstitial finds the advertisement not
        // ready and requests another.
        default: break;
    }
}

void InterstitialAdsManager_NEW::showInterstitial() {
    ++showRequests;
    // An advertisement still loading counts as ready, so asking early does not discard it and
    // start over. The other branch only loads, for a later call to show.
    if (KeptAd::ready(interstitial))
        KeptAd::show(interstitial);
    else
        RequestInterstitial();
    AppForeground::firstAdDue = false;
    AppForeground::appInBackground = false;
}

void InterstitialAdsManager_NEW::showShared() {
    if (auto* m = _Interstitial_Ads_Manager->get()) m->showInterstitial();
}

// The level's screens ask through core/AdRequests.h.
[[maybe_unused]] static const bool kAnswersLevels = (AdRequests::showInterstitial = &InterstitialAdsManager_NEW::showShared, true);

KV_REGISTER_COMPONENT(InterstitialAdsManager_NEW)
