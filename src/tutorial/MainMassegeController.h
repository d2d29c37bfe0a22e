// The story message panel: it pops up, types out its messages one by one (Next moves on, Skip
// ends), then shrinks away and opens theme selection. It pops up at most three times per
// installation, and only while canShowPopUp is set.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

class MainMassegeController : public kv::Component {
    KV_COMPONENT(MainMassegeController)
public:
    std::vector<kv::TextKey> messege;  // the messages' texts, in order
    kv::ObjectRef messegeUILable;      // label with a typewriter effect
    int index = 0;
    int counter = 0;                   // pop-ups so far, from "msgcounter"
    static kv::PerWorld<bool> canShowPopUp;

    static constexpr int kMaxPopUps = 3;

    static void bindFields(kv::FieldBinder<MainMassegeController>& b);

    void awake() override;
    void start() override;

    void AnimateIn();
    void AnimateOut();
    void SetStringAnimation();
    void HidePanel();
    void OnNextClicked() { SetStringAnimation(); }
    void OnSkipClicked() { AnimateOut(); }

private:
    void setTypewriter(bool on);
};
