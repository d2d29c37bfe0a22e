// A result panel (win or loss) at the end of a level: it flies in, shows the money earned and
// counts the coin balance up, and its buttons leave the level (home, replay, next level, shop)
// or offer a rewarded video.
#pragma once
#include "platform/engine.h"

class GameUIController : public kv::Component {
    KV_COMPONENT(GameUIController)
public:
    kv::ObjectRef levelText;    // label: money earned in the level
    kv::ObjectRef totalText;    // label: coin balance, counted up
    int panelId = 0;            // 1: this panel darkens the screen behind it
    kv::ObjectRef BlackShadow;  // the darkening layer
    bool isWin = false;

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

    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnNextButtonClicked();
    void OnShopButtonClicked();
    void OnWatchVideoClicked();

private:
    kv::Routine countUp(double total, double amount);
    void startCountUp(double total, double amount);
    kv::RoutineId countUp_;
};
