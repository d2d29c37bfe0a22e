/*
 * Plays the part of an advertisement network inside the game, with loads that are answered after a
 * delay and a screen built from a template. An advertisement goes from loading to loaded to
 * showing and then back to idle, from where it must be loaded again. Each step posts an event to a
 * queue instead of calling the listener, and update first answers the loads that are due and then
 * delivers the queue. One advertisement at a time can be on screen; showingId_ holds it, and 0
 * means none.
 */
#include "ad_network.h"

#include <algorithm>
#include <cstdio>

#include "ad_screen.h"
#include "world.h"

namespace kv {

PerWorld<CompRef<AdNetwork>> AdNetwork::instance;
// At 0 no load is filled, because a draw is never below 0; a world that wants advertisements has
// to raise it.
PerWorld<float> AdNetwork::fillRate{0};
PerWorld<float> AdNetwork::loadSeconds{0.5f};
PerWorld<bool> AdNetwork::failLoads{false};
PerWorld<float> AdNetwork::interstitialCapSeconds{180};

const char* adEventName(AdEvent e) {
    switch (e) {
        case AdEvent::Loaded: return "loaded";
        case AdEvent::FailedToLoad: return "failed to load";
        case AdEvent::Opening: return "opening";
        case AdEvent::RewardEarned: return "reward earned";
        case AdEvent::Closed: return "closed";
        case AdEvent::FailedToShow: return "failed to show";
    }
    return "?";
}

static const char* formatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

void AdNetwork::bindFields(FieldBinder<AdNetwork>& b) {
    using C = AdNetwork;
    b.field("interstitialSeconds", &C::interstitialSeconds)
        .field("videoSeconds", &C::videoSeconds)
        .field("screenTemplate", &C::screenTemplate)
        .field("initialized", &C::initialized)
        .field("maxAdContentRating", &C::maxAdContentRating)
        .field("loadRequests", &C::loadRequests)
        .field("adsShown", &C::adsShown)
        .field("showing", &C::showing);
    b.staticField("instance", &C::instance)
        .staticField("fillRate", &C::fillRate)
        .staticField("loadSeconds", &C::loadSeconds)
        .staticField("failLoads", &C::failLoads)
        .staticField("interstitialCapSeconds", &C::interstitialCapSeconds);
}

void AdNetwork::awake() {
    // The first network stays and a later copy removes itself. The return matters: after
    // destroyImmediate the object must not be used.
    if (AdNetwork* existing = instance->get(); existing && existing != this) {
        world().destroyImmediate(objectRef());
        return;
    }
    world().dontDestroyOnLoad(objectRef());
    instance = objectRef();
}

void AdNetwork::onDestroy() {
    // Destroyed with an advertisement on screen, the network must lift the cover itself, since no
    // closing will follow.
    if (showingId_ != 0) world().time().covered = false;
    // A copy that removed itself is not the shared instance and must not clear it.
    if (instance->get() == this) instance.get() = {};
}

void AdNetwork::initialize() { initialized = true; }

bool AdNetwork::setMaxAdContentRating(const std::string& rating) {
    static const char* const known[] = {"G", "PG", "T", "MA"};
    // The match is exact, so "pg" is refused, and a refused rating leaves the former one in place.
    if (std::find(std::begin(known), std::end(known), rating) == std::end(known)) {
        std::fprintf(stderr, "kavro: ad network: unknown content rating \"%s\" ignored\n", rating.c_str());
        return false;
    }
    maxAdContentRating = rating;
    return true;
}

AdId AdNetwork::create(AdFormat format, const std::string& unitId, AdListener listener) {
    // An id must not be 0, which showingId_ uses for no advertisement.
    const AdId id = nextId_++;
    ads_.push_back(Ad{id, format, unitId, std::move(listener)});
    return id;
}

// The pointer leads into ads_, so it must not be kept across create or release, which change that
// container.
AdNetwork::Ad* AdNetwork::find(AdId id) {
    for (Ad& a : ads_)
        if (a.id == id) return &a;
    return nullptr;
}

const AdNetwork::Ad* AdNetwork::find(AdId id) const { return const_cast<AdNetwork*>(this)->find(id); }

void AdNetwork::post(AdId id, AdEvent event, std::string message) {
    events_.push_back(Pending{id, event, std::move(message)});
}

void AdNetwork::setListener(AdId id, AdListener listener) {
    if (Ad* ad = find(id)) ad->listener = std::move(listener);
}

void AdNetwork::load(AdId id) {
    Ad* ad = find(id);
    // A load during a showing is ignored. Asking again while loading restarts the wait, and asking
    // when loaded gives up the loaded advertisement for a new request.
    if (!ad || ad->state == AdState::Showing) return;
    ++loadRequests;
    ad->state = AdState::Loading;
    // Counted in unscaled time, so the game's time scale does not stretch the wait.
    ad->answerAt = world().time().unscaledTime + loadSeconds;
}

bool AdNetwork::isLoaded(AdId id) const {
    const Ad* ad = find(id);
    return ad && ad->state == AdState::Loaded;
}

bool AdNetwork::isLoading(AdId id) const {
    const AdNetwork::Ad* ad = find(id);
    return ad && ad->state == AdState::Loading;
}

void AdNetwork::show(AdId id) {
    Ad* ad = find(id);
    if (!ad) return;
    // Refused here or by the cap below, a loaded advertisement stays loaded and can be shown
    // later. Without a usable screen it goes idle instead.
    if (ad->state != AdState::Loaded || showingId_ != 0) {
        post(id, AdEvent::FailedToShow, showingId_ ? "another advertisement is on screen" : "not loaded");
        return;
    }
    const double now = world().time().unscaledTime;
    // A negative time means that no interstitial has been shown yet. With the cap at 180 s and one
    // opened at 100 s, a request at 250 s is refused and one at 280 s passes. Other formats are
    // not held back.
    if (ad->format == AdFormat::Interstitial && lastInterstitialAt_ >= 0 &&
        now - lastInterstitialAt_ < interstitialCapSeconds) {
        post(id, AdEvent::FailedToShow, "frequency cap");
        return;
    }
    GameObject* original = world().findTemplate(screenTemplate);
    const ObjectRef screen = original ? world().instantiate(original->ref()) : ObjectRef{};
    AdScreen* view = screen ? screen.get()->getComponentInChildren<AdScreen>() : nullptr;
    if (!view) {
        std::fprintf(stderr, "kavro: ad network: scene \"%s\" has no template \"%s\" with an AdScreen; nothing shown\n",
                     world().activeScene().c_str(), screenTemplate.c_str());
        if (screen) world().destroyImmediate(screen);
        ad->state = AdState::Idle;
        post(id, AdEvent::FailedToShow, "no advertisement screen");
        return;
    }
    // Lets the advertisement outlast a scene load that happens while it is up.
    world().dontDestroyOnLoad(screen);
    screen_ = screen;
    showingId_ = id;
    ad->state = AdState::Showing;
    showing = formatName(ad->format);
    ++adsShown;
    if (ad->format == AdFormat::Interstitial) lastInterstitialAt_ = now;
    world().time().covered = true;
    const bool video = ad->format == AdFormat::Rewarded;
    // An app-open advertisement is no video and runs for interstitialSeconds.
    view->begin(video, video ? videoSeconds : interstitialSeconds);
    post(id, AdEvent::Opening);
}

void AdNetwork::screenClosed(bool watchedToEnd) {
    // Taken before closeScreen, which resets showingId_ to 0.
    const AdId id = showingId_;
    Ad* ad = find(id);
    closeScreen();
    if (!ad) return;
    ad->state = AdState::Idle;  // shown once: the game loads a new one
    // The reward is posted ahead of the closing, so a listener already knows of it when Closed
    // arrives. A video left early brings Closed alone.
    if (watchedToEnd && ad->format == AdFormat::Rewarded) post(id, AdEvent::RewardEarned);
    post(id, AdEvent::Closed);
}

void AdNetwork::closeScreen() {
    if (screen_) world().destroy(screen_);
    screen_ = {};
    if (showingId_ != 0) world().time().covered = false;
    showingId_ = 0;
    showing.clear();
}

void AdNetwork::release(AdId id) {
    // Releasing the advertisement on screen takes the screen down without a Closed event, and its
    // waiting events go too, so its listener hears nothing more.
    if (id == showingId_) closeScreen();
    std::erase_if(ads_, [id](const Ad& a) { return a.id == id; });
    std::erase_if(events_, [id](const Pending& p) { return p.id == id; });
}

// The network's own draw, so that its answers never shift the game's random sequence (which
// decides customers and wishes). Evenly spread over [0, 1): a fill rate of 0.5 fills every other.
float AdNetwork::nextFillDraw() {
    fillDraws_ += 0.6180339887;
    // Drops the whole part. Starting from 0 the draws run 0.618, 0.236, 0.854, 0.472; at a fill
    // rate of 0.5 the second and the fourth are filled.
    fillDraws_ -= static_cast<double>(static_cast<long long>(fillDraws_));
    return static_cast<float>(fillDraws_);
}

void AdNetwork::answerLoads() {
    const double now = world().time().unscaledTime;
    for (Ad& ad : ads_) {
        if (ad.state != AdState::Loading || now < ad.answerAt) continue;
        // With failLoads set no draw is made, so forced failures do not move the sequence on.
        const bool filled = !failLoads && nextFillDraw() < fillRate;
        ad.state = filled ? AdState::Loaded : AdState::Idle;
        if (filled)
            post(ad.id, AdEvent::Loaded);
        else
            post(ad.id, AdEvent::FailedToLoad, failLoads ? "network error" : "no fill");
    }
}

// A listener may create, load, show or release advertisements: the queue is taken first, and
// each event looks its advertisement up again.
void AdNetwork::deliver() {
    std::vector<Pending> due;
    // Events posted by listeners during the loop land in the emptied queue and wait for the next
    // update.
    due.swap(events_);
    for (const Pending& p : due) {
        // An earlier listener in this round may have released the advertisement, and its event is
        // then dropped.
        const Ad* ad = find(p.id);
        if (!ad || !ad->listener) continue;
        // Called through a copy, because the listener may release its own advertisement or set
        // another listener, which would destroy the function while it runs.
        const AdListener listener = ad->listener;
        listener(p.event, p.message);
    }
}

void AdNetwork::update() {
    // Answered before the delivery, so a load's answer reaches its listener in the same update.
    answerLoads();
    deliver();
}

KV_REGISTER_COMPONENT(AdNetwork)

}  // namespace kv
