#include "level/GameUIController.h"

#include <cmath>

#include "core/AdRequests.h"
#include "core/AppForeground.h"
#include "core/Globals.h"
#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "core/ThemeUnlock.h"
#include "level/MenuLinks.h"
#include "platform/tween.h"
#include "platform/ui.h"

void GameUIController::bindFields(kv::FieldBinder<GameUIController>& b) {
    b.field("levelText", &GameUIController::levelText)
        .field("totalText", &GameUIController::totalText)
        .field("panelId", &GameUIController::panelId)
        .field("BlackShadow", &GameUIController::BlackShadow)
        .field("isWin", &GameUIController::isWin)
        .field("videoCaption", &GameUIController::videoCaption)
        .field("videoNoteSeconds", &GameUIController::videoNoteSeconds);
    b.method("OnHomeButtonClicked", &GameUIController::OnHomeButtonClicked)
        .method("OnReplayButtonClicked", &GameUIController::OnReplayButtonClicked)
        .method("OnNextButtonClicked", &GameUIController::OnNextButtonClicked)
        .method("OnShopButtonClicked", &GameUIController::OnShopButtonClicked)
        .method("OnWatchVideoClicked", &GameUIController::OnWatchVideoClicked)
        .method("AfterShowAds", &GameUIController::AfterShowAds);
}

void GameUIController::onEnable() {
    if (panelId == 1 && BlackShadow) BlackShadow->setActive(true);
    kv::Tween::moveTo(gameObject(), kShownPosition, {.time = 0.5f, .ease = kv::Ease::OutBounce});
}

void GameUIController::onDisable() {
    if (BlackShadow) BlackShadow->setActive(false);
}

void GameUIController::SetText(float levelCoin, bool _iswin) {
    isWin = _iswin;
    setLabelText(levelText, kv::formatNumber(levelCoin));
    startCountUp(Globals::_totalGameCoin, levelCoin);
}

void GameUIController::AfterShowAds() { startCountUp(kv::Store::getFloat(StoreKeys::gameCoin), kVideoReward); }

namespace {

kv::LocalText outcomeNote(VideoOutcome outcome) {
    switch (outcome) {
        case VideoOutcome::Paid: return {{"result.videoPaid"}, {kv::formatNumber(GameUIController::kVideoReward)}};
        case VideoOutcome::Forfeited: return {{"result.videoForfeited"}, {}};
        case VideoOutcome::Missing: return {{"result.videoMissing"}, {}};
    }
    return {};
}

}  // namespace

// The player tapped the video button and is looking at it: the caption under it says what came of
// the tap, then offers the video again.
void GameUIController::showVideoOutcome(VideoOutcome outcome) {
    kv::UILabel* caption = videoCaption.get();
    if (!caption) return;
    if (videoOffer_.empty()) videoOffer_ = caption->key;
    setLabelKey(caption, outcomeNote(outcome));
    stopRoutine(videoNote_);
    videoNote_ = startRoutine(offerVideoAgain());
}

kv::Routine GameUIController::offerVideoAgain() {
    co_await kv::WaitForSeconds{videoNoteSeconds};
    setLabelKey(videoCaption.get(), videoOffer_);
}

// A new count replaces one still running, so the label never shows two counts in turn.
void GameUIController::startCountUp(double total, double amount) {
    stopRoutine(countUp_);
    countUp_ = startRoutine(countUp(total, amount));
}

// Shows total - amount, then after a short pause climbs to total in equal steps. The step wait is
// 40 div the frame rate in whole seconds: 0 at the level's 50 frames a second, one step a frame.
kv::Routine GameUIController::countUp(double total, double amount) {
    const double from = total - amount;
    setLabelText(totalText, kv::formatNumber(from));
    co_await kv::WaitForSeconds{kCountUpDelay};
    const int stepWait = 40 / kv::Time::targetFrameRate();
    for (int k = 1; k <= kCountUpSteps; ++k) {
        co_await kv::WaitForSeconds{static_cast<float>(stepWait)};
        const double shown = k == kCountUpSteps ? total : from + amount / kCountUpSteps * k;
        setLabelText(totalText, kv::formatNumber(std::floor(shown)));
    }
}

void GameUIController::OnHomeButtonClicked() {
    MenuLinks::playButtonSound();
    if (isWin) ThemeUnlock::afterWonLevel();
    kv::Scenes::load("MainScene");
    AdRequests::showInterstitial();
}

void GameUIController::OnReplayButtonClicked() {
    MenuLinks::playButtonSound();
    if (isWin) ThemeUnlock::afterWonLevel();  // every way out of a won last level opens the next theme
    kv::Scenes::reload();
    AdRequests::showInterstitial();
}

void GameUIController::OnNextButtonClicked() {
    MenuLinks::playButtonSound();
    if (Globals::currentLavel < Globals::maxAllowedLevel) {
        Globals::currentLavel += 1;
        kv::Scenes::reload();
    } else {
        ThemeUnlock::afterWonLevel();
        kv::Scenes::load(ThemeDescription::first().mapScene);
    }
    AdRequests::showInterstitial();
}

void GameUIController::OnShopButtonClicked() {
    MenuLinks::playButtonSound();
    Globals::prevSceneName = kv::Scenes::active();
    if (isWin) ThemeUnlock::afterWonLevel();
    kv::Scenes::load("UpgradeScene");
}

void GameUIController::OnWatchVideoClicked() {
    AdRequests::showRewardedVideo();
    AppForeground::appInBackground = false;
}

KV_REGISTER_COMPONENT(GameUIController)
