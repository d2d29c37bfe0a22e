// What the interstitial and the rewarded managers do alike: keep one advertisement of their format
// on the ad network, loaded again after every show and every failure, its events going to the
// manager's onAdEvent; show it when the game asks; release it when the manager goes.
#pragma once
#include <string>

#include "platform/ad_network.h"
#include "platform/engine.h"
#include "services/AdRating.h"
#include "services/InterstitialAdsManager_NEW.h"

namespace KeptAd {

// Releases the manager's advertisement and loads a new one in its place, rated for the player's
// age (the interstitial manager's UserAge: 0, "G", until that manager has started).
template <class Manager>
void reload(Manager& manager, kv::AdId& ad, kv::AdFormat format, const std::string& adUnitId) {
    kv::AdNetwork* network = kv::AdNetwork::shared();
    if (!network) return;
    if (ad) network->release(ad);
    kv::CompRef<Manager> self = manager.objectRef();
    ad = network->create(format, adUnitId, [self](kv::AdEvent e, const std::string&) {
        if (auto* m = self.get()) m->onAdEvent(e);
    });
    applyAdRating(InterstitialAdsManager_NEW::UserAge, AdRatingColumn::InterstitialAndRewarded);
    network->load(ad);
}

// Whether the advertisement can be shown: loaded, or on its way. When it cannot (its load failed,
// or there is no network) the caller loads again, so that one dropped connection does not end the
// advertisements for the rest of the run.
inline bool ready(kv::AdId ad) {
    kv::AdNetwork* network = kv::AdNetwork::shared();
    return network && ad && (network->isLoaded(ad) || network->isLoading(ad));
}

inline void show(kv::AdId ad) {
    if (kv::AdNetwork* network = kv::AdNetwork::shared()) network->show(ad);
}

inline void release(kv::AdId ad) {
    if (kv::AdNetwork* network = kv::AdNetwork::shared(); network && ad) network->release(ad);
}

}  // namespace KeptAd
