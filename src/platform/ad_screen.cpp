/*
 * Runs the countdown of a full-screen advertisement and hands its outcome to the network. begin
 * sets the mode and the time, update takes real time off until none remains, and both redraw
 * through showCountdown, which also reveals the close button at zero. OnCloseClicked passes on
 * watchedToEnd, which update sets when the time runs out.
 */
#include "ad_screen.h"

#include <cmath>

#include "ad_network.h"
#include "world.h"

namespace kv {

PerWorld<int> AdScreen::houseAdTurn{0};

void AdScreen::bindFields(FieldBinder<AdScreen>& b) {
    using C = AdScreen;
    b.field("countdownLabel", &C::countdownLabel)
        .field("headlineLabel", &C::headlineLabel)
        .field("kindLabel", &C::kindLabel)
        .field("picture", &C::picture)
        .field("progress", &C::progress)
        .field("closeButton", &C::closeButton)
        .field("headlines", &C::headlines)
        .field("pictures", &C::pictures)
        .field("interstitialCountdown", &C::interstitialCountdown)
        .field("videoCountdown", &C::videoCountdown)
        .field("interstitialKind", &C::interstitialKind)
        .field("videoKind", &C::videoKind)
        .field("videoDone", &C::videoDone)
        .field("rewarded", &C::rewarded)
        .field("length", &C::length)
        .field("remaining", &C::remaining)
        .field("watchedToEnd", &C::watchedToEnd);
    b.staticField("houseAdTurn", &C::houseAdTurn);
    b.method("OnCloseClicked", &C::OnCloseClicked);
}

void AdScreen::begin(bool rewardedVideo, float seconds) {
    rewarded = rewardedVideo;
    length = remaining = seconds > 0 ? seconds : 0;
    watchedToEnd = false;
    if (!headlines.empty()) {
        // The counter outlives the screen and the remainder wraps it: with 3 headlines, a counter
        // of 4 picks entry 1.
        const size_t turn = static_cast<size_t>(houseAdTurn++) % headlines.size();
        if (auto* h = headlineLabel.get()) h->showKey(headlines[turn]);
        if (auto* p = picture.get(); p && turn < pictures.size()) p->sprite = pictures[turn];
    }
    if (auto* k = kindLabel.get()) k->showKey(rewarded ? videoKind : interstitialKind);
    // This has to come before showCountdown: with a length of 0 that call turns the button on, and
    // update, which returns at once, never would.
    if (GameObject* close = closeButton.get()) close->setActive(rewarded);
    showCountdown();
}

void AdScreen::showCountdown() {
    const bool done = remaining <= 0;
    if (auto* label = countdownLabel.get()) {
        // Rounded up, so 0.2 seconds left still reads 1.
        const int seconds = static_cast<int>(std::ceil(remaining));
        const std::vector<std::string> left{std::to_string(seconds)};
        if (rewarded)
            label->showKey(done ? videoDone : videoCountdown, done ? std::vector<std::string>{} : left);
        else
            label->showKey(done ? TextKey{} : interstitialCountdown, left);
    }
    // The share elapsed: 2 left of 5 gives 0.6. A length of 0 shows a full bar instead of dividing
    // by zero.
    if (auto* bar = progress.get()) bar->setValue(length > 0 ? 1 - remaining / length : 1);
    if (done)
        if (GameObject* close = closeButton.get()) close->setActive(true);
}

// The game clock stands still under an advertisement: the countdown runs on real time.
void AdScreen::update() {
    if (remaining <= 0) return;
    remaining -= world().time().unscaledDeltaTime;
    if (remaining <= 0) {
        remaining = 0;
        watchedToEnd = true;
    }
    showCountdown();
}

void AdScreen::OnCloseClicked() {
    // With no network to report to, the screen has to remove its own object.
    if (AdNetwork* network = AdNetwork::shared())
        network->screenClosed(watchedToEnd);
    else
        world().destroy(objectRef());
}

KV_REGISTER_COMPONENT(AdScreen)

}  // namespace kv
