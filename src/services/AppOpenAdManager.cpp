/*
 * Tracks app-open advertisements by id in three slots: one being loaded, one ready to show and one
 * on screen. LoadAd puts a new id in loading_, the network's Loaded event moves it to ad, and
 * ShowAdIfAvailable moves it on to onScreen_. Closed releases the shown one and starts the next
 * load. An id is handed from slot to slot, so each advertisement has one owner to release it.
 */
#include "services/AppOpenAdManager.h"

#include <cstdio>

#include "core/AppForeground.h"
#include "services/AdRating.h"
#include "services/InterstitialAdsManager_NEW.h"
#include "services/SharedInstance.h"

kv::PerWorld<kv::CompRef<AppOpenAdManager>> AppOpenAdManager::Instance;

void AppOpenAdManager::bindFields(kv::FieldBinder<AppOpenAdManager>& b) {
    using C = AppOpenAdManager;
    b.staticField("Instance", &C::Instance);
    b.field("AD_UNIT_ID", &C::AD_UNIT_ID)
        .field("ad", &C::ad)
        .field("isShowingAd", &C::isShowingAd)
        .field("loadRequests", &C::loadRequests)
        .field("adsShown", &C::adsShown);
    b.method("LoadAd", &C::LoadAd).method("ShowAdIfAvailable", &C::ShowAdIfAvailable);
}

void AppOpenAdManager::awake() { claimSharedInstance(*this, Instance.get()); }

void AppOpenAdManager::onDestroy() {
    drop(ad);
    drop(loading_);
    drop(onScreen_);
}

// Zero marks an empty slot, so a second drop releases nothing. The slot is cleared even when there
// is no network.
void AppOpenAdManager::drop(kv::AdId& id) {
    if (kv::AdNetwork* network = kv::AdNetwork::shared(); network && id) network->release(id);
    id = 0;
}

bool AppOpenAdManager::IsAdAvailable() const { return ad != 0; }

void AppOpenAdManager::LoadAd() {
    kv::AdNetwork* network = kv::AdNetwork::shared();
    ++loadRequests;
    if (!network) return;
    applyAdRating(InterstitialAdsManager_NEW::UserAge, AdRatingColumn::AppOpen);
    // Gives up a load that is still unanswered but leaves ad alone, so an advertisement already
    // loaded can be shown until the new one arrives.
    drop(loading_);
    kv::CompRef<AppOpenAdManager> self = objectRef();
    const kv::AdId id = network->create(kv::AdFormat::AppOpen, AD_UNIT_ID, {});
    // The listener names its own advertisement: a late answer to an older load is told apart.
    network->setListener(id, [self, id](kv::AdEvent e, const std::string& message) {
        if (auto* m = self.get()) m->onAdEvent(id, e, message);
    });
    // Set before the load starts, so that even an immediate answer matches loading_.
    loading_ = id;
    network->load(id);
}

void AppOpenAdManager::onAdEvent(kv::AdId id, kv::AdEvent event, const std::string& message) {
    switch (event) {
        case kv::AdEvent::Loaded:
            if (id != loading_) return;
            drop(ad);
            ad = id;
            // Cleared without a release, because ad now owns the id: with ad 3 and loading_ 5, the
            // answer releases 3 and keeps 5.
            loading_ = 0;
            break;
        case kv::AdEvent::FailedToLoad:
            std::fprintf(stderr, "kavro: Failed to load the ad. (reason: %s)\n", message.c_str());
            if (id == loading_) drop(loading_);
            break;
        case kv::AdEvent::Opening:
            std::fprintf(stderr, "kavro: Displayed app open ad\n");
            isShowingAd = true;
            break;
        case kv::AdEvent::Closed:
            std::fprintf(stderr, "kavro: Closed app open ad\n");
            if (id == onScreen_) drop(onScreen_);
            isShowingAd = false;
            LoadAd();
            AppForeground::firstAdDue = true;
            break;
        case kv::AdEvent::FailedToShow:
            std::fprintf(stderr, "kavro: Failed to present the ad (reason: %s)\n", message.c_str());
            if (id == onScreen_) drop(onScreen_);
            break;
        default: break;
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    kv::AdNetwork* network = kv::AdNetwork::shared();
    if (!network) return;
    ++adsShown;
    // Moved out of ad before showing, since a load answered meanwhile drops whatever ad holds and
    // would release the advertisement on screen.
    onScreen_ = ad;
    ad = 0;
    network->show(onScreen_);
}

KV_REGISTER_COMPONENT(AppOpenAdManager)
