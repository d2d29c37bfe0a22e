// A level button on a level map. Maps unlock in the order of the global level numbers
// (LevelUnlocks): a button shows its number and its stars when open, a lock when not, and the
// newest open level of its kitchen pulses. A tap on an open level starts it in its theme (the very
// first restaurant level shows the help pages first); on a locked one it shakes with the lock
// sound and the scene's lock note says what opens it.
#pragma once
#include "platform/engine.h"
#include "platform/ui.h"

class LevelBlockController : public kv::Component {
    KV_COMPONENT(LevelBlockController)
public:
    int levelNo = 1;     // within the theme
    int levelNosea = 1;  // global number: 30 x (theme - 1) + levelNo
    int maxUnlockLevel = 1;
    kv::ObjectRef unlockimage, lockimg;
    int thisLevelStar = 0;
    int offSet = 5;  // child index of the first of the three star pictures
    static void bindFields(kv::FieldBinder<LevelBlockController>& b);

    void start() override;
    void update() override;
    void Unlocklevel();
    void SetStarValue();
    void AnimateBlock();
    void OnLevelClicked();
    int GetMaxUnlockLevel() const;

private:
    kv::UILabel* numberLabel() const;
    int buttonTheme() const;
    bool locked() const { return levelNo > openInKitchen_; }
    int openInKitchen_ = 1;  // levels open in the button's kitchen, read on start
};
