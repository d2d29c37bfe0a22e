// A result panel (win or loss) at the end of a level: it flies in, shows the money earned and
// counts the coin balance up, and its buttons leave the level (home, replay, next level, shop)
// or offer a rewarded video. What became of a video asked for is said under its button.
#pragma once
#include "platform/engine.h"
#include "platform/text_table.h"

namespace kv {
class UILabel;
}

// How a rewarded video asked for on a result panel ended.
enum class VideoOutcome {
    Paid,       // watched to the end: its coins are in the balance
    Forfeited,  // closed before its end: no coins
    Missing,    // none to show now (no network, no advertisement to fill it)
};

class GameUIController : public kv::Component {
    KV_COMPONENT(GameUIController)
public:
    kv::ObjectRef levelText;    // label: money earned in the level
    kv::ObjectRef totalText;    // label: coin balance, counted up
    int panelId = 0;            // 1: this panel darkens the screen behind it
    kv::ObjectRef BlackShadow;  // the darkening layer
    bool isWin = false;
    kv::CompRef<kv::UILabel> videoCaption;  // under the video button: its offer, or what became of it
    float videoNoteSeconds = 4;             // how long the outcome stays before the offer is back

    static constexpr int kCountUpSteps = 20;
    static constexpr float kCountUpDelay = 0.5f;
    static constexpr float kVideoReward = 20;  // coins a finished rewarded video adds
    static inline const kv::Vec3 kShownPosition{0, -0.1f, 0};

    static void bindFields(kv::FieldBinder<GameUIController>& b);

    void onEnable() override;
    void onDisable() override;

    // Called by the level driver when the level ends.
    void SetText(float levelCoin, bool _iswin);
    void AfterShowAds();
    void showVideoOutcome(VideoOutcome outcome);

    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnNextButtonClicked();
    void OnShopButtonClicked();
    void OnWatchVideoClicked();

private:
    kv::Routine countUp(double total, double amount);
    void startCountUp(double total, double amount);
    kv::Routine offerVideoAgain();
    kv::RoutineId countUp_, videoNote_;
    kv::TextKey videoOffer_;  // the caption's own text, shown again after an outcome
};
