// The level grid ("LevelScene") of the theme picked on the theme screen: pages of five level
// buttons that unlock per theme ("maxUnlockLevel" + theme), swiped or stepped through with the
// arrows one page at a time; the back button returns to the main menu. Also the play dialog that
// leads to theme selection and the upgrade page.
#pragma once
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class LevelController : public kv::Component {
    KV_COMPONENT(LevelController)
public:
    std::vector<kv::ObjectRef> allLevelList;  // the level buttons in order, each with a LevelBlock
    kv::CompRef<kv::UILabel> coinText, gemsText;
    int maxUnlockLevel = 1;
    static void bindFields(kv::FieldBinder<LevelController>& b);

    void start() override;
    void GetMaxUnlockLevel();
    void RefreshLevelPanel();
    void onClickeToLevel();  // bound to every level button; the button is UIButton::current()
};

class LevelBlock : public kv::Component {
    KV_COMPONENT(LevelBlock)
public:
    int lvlNo = 1;
    bool isLevelActive = false;
    kv::ObjectRef disableSprite;  // the locked overlay
    int startTaken = 0;
    std::vector<int> availableProducts;
    static void bindFields(kv::FieldBinder<LevelBlock>& b);
    void update() override;
    void OnLevelClicked() {}
};

// The strip of pages moves one page width per swipe (a tween of `time` seconds); while a slide
// runs, further swipes do nothing.
class LevelScreenMovementController : public kv::Component {
    KV_COMPONENT(LevelScreenMovementController)
public:
    kv::ObjectRef movablePanel;  // carries a MovableStage
    std::vector<kv::ObjectRef> movable_Item_List;  // the pages
    float time = 3;
    float pageWidth = 20;  // local units between pages, in the strip's parent
    int currentLavel = 12;
    int noOfLevelPerSlot = 5;
    int slotNo = 0;
    bool isClicked = false;
    bool canSwipe = true;
    kv::Vec2 firstPressPos, secondPressPos, currentSwipe;
    static void bindFields(kv::FieldBinder<LevelScreenMovementController>& b);

    void start() override;
    void update() override { Swipe(); }
    void Swipe();
    void OnSwipeRight();  // the previous page
    void OnSwipeLeft();   // the next page
    void SetCurrentSlot(int n);
    void OnLevelClicked() {}

private:
    void slideBy(float dx, int step);
    int pageCount() const { return static_cast<int>(movable_Item_List.size()); }
};

class MovableStage : public kv::Component {
    KV_COMPONENT(MovableStage)
public:
    bool canSlidethis = true;
    static void bindFields(kv::FieldBinder<MovableStage>& b);
    void OnSlideComplete() { canSlidethis = true; }
};

// Slides its object into view (its UITweenPosition) once a theme has more than 15 levels open.
class LevelSceneController : public kv::Component {
    KV_COMPONENT(LevelSceneController)
public:
    int themeId = 0;  // 0: the theme being shown
    static constexpr int kLevelsBeforeSlide = 15;
    static void bindFields(kv::FieldBinder<LevelSceneController>& b);
    void start() override;
    kv::Routine SlideThis();
    void OnMovementCompleted();

private:
    kv::UITweenPosition* tween() const { return gameObject().getComponent<kv::UITweenPosition>(); }
};

class LevelSlot : public kv::Component {
    KV_COMPONENT(LevelSlot)
public:
    static void bindFields(kv::FieldBinder<LevelSlot>& b);
    void OnBackClicked();
};

class PlayDialogBoxController : public kv::Component {
    KV_COMPONENT(PlayDialogBoxController)
public:
    static void bindFields(kv::FieldBinder<PlayDialogBoxController>& b);
    void OnCrossClicked() { gameObject().setActive(false); }
    void OnPlayButtonClicked() { kv::Scenes::load("SelectTheme"); }
    void OnUpgradeClicked();
    void OnKitchenUpgradeClick() {}
    void OnInteriorUpgradeClick() {}
};
