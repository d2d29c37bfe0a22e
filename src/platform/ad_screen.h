// The full-screen house advertisement the ad network shows: a picture and headline for one of
// the game's own kitchens, a countdown, and a close button. An interstitial's close button
// appears when its countdown ends; a rewarded video's is there from the start, and closing it
// before the countdown ends forfeits the reward.
#pragma once
#include <string>
#include <vector>

#include "component.h"
#include "fields.h"
#include "object.h"
#include "ui.h"

namespace kv {

class AdScreen : public Component {
    KV_COMPONENT(AdScreen)
public:
    CompRef<UILabel> countdownLabel;
    CompRef<UILabel> headlineLabel;
    CompRef<UILabel> kindLabel;
    CompRef<UISprite> picture;
    CompRef<UIProgressBar> progress;
    ObjectRef closeButton;
    std::vector<TextKey> headlines;     // one house advertisement per entry, shown in turn
    std::vector<std::string> pictures;  // its picture, same order
    TextKey interstitialCountdown{"ad.closeIn"};  // "{0}": the seconds left
    TextKey videoCountdown{"ad.rewardIn"};
    TextKey interstitialKind{"ad.kind"};
    TextKey videoKind{"ad.rewarded"};
    TextKey videoDone{"ad.rewardEarned"};
    bool rewarded = false;
    float length = 0;     // seconds of countdown
    float remaining = 0;
    bool watchedToEnd = false;
    static PerWorld<int> houseAdTurn;  // which house advertisement comes next
    static void bindFields(FieldBinder<AdScreen>& b);

    void begin(bool rewardedVideo, float seconds);
    void update() override;
    void OnCloseClicked();

private:
    void showCountdown();
};

}  // namespace kv
