/*
 * Handles the paged level list of a kitchen. LevelController works out how many levels are open
 * and sets a flag on each block, which the block draws and the tap handler obeys.
 * LevelScreenMovementController turns drags and the horizontal axis into page slides, moving one
 * strip that holds all pages and keeping only the pages near the current one active. The strip's
 * MovableStage carries the flag that lets one slide start at a time. The remaining components play
 * the scene's opening slide and handle its navigation buttons.
 */
#include "menus/LevelGrid.h"

#include <cmath>

#include "core/GameMode.h"
#include "core/Globals.h"
#include "core/Labels.h"
#include "core/LevelUnlocks.h"
#include "core/StoreKeys.h"
#include "level/MenuLinks.h"
#include "menus/LockNote.h"
#include "platform/tween.h"

// ---- LevelController

void LevelController::bindFields(kv::FieldBinder<LevelController>& b) {
    using C = LevelController;
    b.field("allLevelList", &C::allLevelList)
        .field("coinText", &C::coinText)
        .field("gemsText", &C::gemsText)
        .field("maxUnlockLevel", &C::maxUnlockLevel);
    b.method("onClickeToLevel", &C::onClickeToLevel)
        .method("GetMaxUnlockLevel", &C::GetMaxUnlockLevel)
        .method("RefreshLevelPanel", &C::RefreshLevelPanel);
}

void LevelController::start() {
    // Must run before the refresh, which reads the open count from Globals.
    GetMaxUnlockLevel();
    RefreshLevelPanel();
}

// The list opens the levels its kitchen's map opens. An empty store gets the list's record of 1.
void LevelController::GetMaxUnlockLevel() {
    const int theme = Globals::currentTheme;
    const std::string key = StoreKeys::maxUnlockLevel(theme);
    // Only a missing key is written, so an existing record stays as it is. The count used below
    // comes from LevelUnlocks, not from this key.
    if (!kv::Store::hasKey(key)) kv::Store::setInt(key, 1);
    maxUnlockLevel = LevelUnlocks::openIn(theme);
    Globals::_maxUnlockedLevel = maxUnlockLevel;
}

void LevelController::RefreshLevelPanel() {
    // Goes by list position, so the list has to be in level order: with 4 levels open, entries 0
    // to 3 become active and entry 4 stays locked.
    for (size_t i = 0; i < allLevelList.size(); ++i)
        if (kv::GameObject* g = allLevelList[i].get())
            if (auto* block = g->getComponent<LevelBlock>())
                block->isLevelActive = static_cast<int>(i) < Globals::_maxUnlockedLevel;
    if (auto* l = coinText.get()) l->text = kv::formatNumber(Globals::_totalGameCoin);
    if (auto* l = gemsText.get()) l->text = kv::formatNumber(Globals::_totalGameGems);
}

void LevelController::onClickeToLevel() {
    kv::GameObject* button = kv::UIButton::current();
    auto* block = button ? button->getComponent<LevelBlock>() : nullptr;
    if (!block) return;
    // Relies on the flag set by RefreshLevelPanel; a locked block explains what opens it and
    // leaves the current level and mode untouched.
    if (!block->isLevelActive) {
        LockNote::say(LevelUnlocks::whatOpens(Globals::currentTheme, block->lvlNo));
        return;
    }
    const char* scene = Globals::playScene(Globals::currentTheme);
    // A theme without a play scene ends here, before the mode or the level is changed.
    if (!scene) return;
    storeGameMode(GameMode::Career);
    Globals::currentLavel = block->lvlNo;
    kv::Scenes::load(scene);
}

// ---- LevelBlock

void LevelBlock::bindFields(kv::FieldBinder<LevelBlock>& b) {
    using C = LevelBlock;
    b.field("lvlNo", &C::lvlNo)
        .field("isLevelActive", &C::isLevelActive)
        .field("disableSprite", &C::disableSprite)
        .field("startTaken", &C::startTaken)
        .field("availableProducts", &C::availableProducts);
    b.method("OnLevelClicked", &C::OnLevelClicked);
}

// The cover follows the flag on each update, so code that changes isLevelActive need not touch the
// sprite.
void LevelBlock::update() {
    if (kv::GameObject* g = disableSprite.get()) g->setActive(!isLevelActive);
}

// ---- paging

void LevelScreenMovementController::bindFields(kv::FieldBinder<LevelScreenMovementController>& b) {
    using C = LevelScreenMovementController;
    b.field("movablePanel", &C::movablePanel)
        .field("movable_Item_List", &C::movable_Item_List)
        .field("time", &C::time)
        .field("pageWidth", &C::pageWidth)
        .field("currentLavel", &C::currentLavel)
        .field("noOfLevelPerSlot", &C::noOfLevelPerSlot)
        .field("slotNo", &C::slotNo)
        .field("isClicked", &C::isClicked)
        .field("canSwipe", &C::canSwipe)
        .field("firstPressPos", &C::firstPressPos)
        .field("secondPressPos", &C::secondPressPos)
        .field("currentSwipe", &C::currentSwipe);
    b.method("OnSwipeRight", &C::OnSwipeRight).method("OnSwipeLeft", &C::OnSwipeLeft).method("OnLevelClicked", &C::OnLevelClicked);
}

void LevelScreenMovementController::start() {
    // Integer division picks the page: level 20 with 9 per page gives slot 2. A page size of 0
    // would divide by zero, so it falls back to the first page.
    slotNo = noOfLevelPerSlot == 0 ? 0 : currentLavel / noOfLevelPerSlot;
    if (kv::GameObject* strip = movablePanel.get()) {
        const kv::Vec3 own = transform().localPosition();
        // The controller's own position marks where the current page sits, and the strip is
        // shifted left by whole pages. With pageWidth 800, slot 2 and own.x 0 the strip starts at
        // -1600.
        strip->transform.setLocalPosition({own.x - slotNo * pageWidth, own.y, own.z});
    }
    SetCurrentSlot(slotNo);
}

// The page shown and its neighbours are live, so a slide never shows an empty page.
void LevelScreenMovementController::SetCurrentSlot(int n) {
    // All pages go off first, so the ones outside the new neighbourhood do not stay live from the
    // previous slot.
    for (kv::ObjectRef page : movable_Item_List)
        if (kv::GameObject* g = page.get()) g->setActive(false);
    auto show = [&](int i) {
        // The range check lets the cases below ask for a neighbour that does not exist: with a
        // single page, show(1) does nothing.
        if (i >= 0 && i < pageCount())
            if (kv::GameObject* g = movable_Item_List[i].get()) g->setActive(true);
    };
    const int last = pageCount() - 1;
    // With 5 pages, slot 0 shows 0 and 1, slot 4 shows 3 and 4, and slot 2 shows 1 to 3.
    if (n == 0) {
        show(0);
        show(1);
    } else if (n == last) {
        show(n - 1);
        show(n);
    } else if (slotNo >= 1 && slotNo <= last) {
        show(n - 1);
        show(n);
        show(n + 1);
    }
}

// Reads two kinds of input: while the pointer is held, an axis beyond 0.3 either way turns the
// page, and on release the direction from press to release decides.
void LevelScreenMovementController::Swipe() {
    const kv::Vec3 pointer = kv::Input::mousePosition();
    if (kv::Input::mouseButtonDown()) {
        firstPressPos = {pointer.x, pointer.y};
        isClicked = true;
    }
    if (isClicked) {
        const float axis = kv::Input::horizontalAxis();
        if (axis > 0.3f) OnSwipeRight();
        if (axis < -0.3f) OnSwipeLeft();
    }
    if (kv::Input::mouseButtonUp()) {
        isClicked = false;
        secondPressPos = {pointer.x, pointer.y};
        const float dx = secondPressPos.x - firstPressPos.x, dy = secondPressPos.y - firstPressPos.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Only the direction is kept, as a vector of length 1. A tap without movement would divide
        // by zero, so it becomes (0, 0), which matches neither direction below.
        currentSwipe = length > 1e-5f ? kv::Vec2{dx / length, dy / length} : kv::Vec2{0, 0};
        // Accepts drags less than 30 degrees off the horizontal. A drag of (-80, 30) has y of
        // about 0.35 and counts as left; (-30, 40) has y 0.8 and is ignored.
        const bool level = currentSwipe.y > -0.5f && currentSwipe.y < 0.5f;
        if (currentSwipe.x < 0 && level) OnSwipeLeft();
        if (currentSwipe.x > 0 && level) OnSwipeRight();
    }
}

// dx and step have opposite signs, because the strip moves left to bring in a higher page. From x
// -800 in slot 1 with pageWidth 800, a left swipe heads for -1600 and slot 2.
void LevelScreenMovementController::slideBy(float dx, int step) {
    kv::GameObject* strip = movablePanel.get();
    auto* stage = strip ? strip->getComponent<MovableStage>() : nullptr;
    // The target is worked out from the strip's present position, so a second slide begun midway
    // would stop between pages. The stage's flag prevents that, and also holds back the repeated
    // calls from a held axis.
    canSwipe = stage && stage->canSlidethis;
    if (!canSwipe) return;
    const kv::Vec3 at = strip->transform.localPosition();
    kv::Tween::moveTo(*strip, {at.x + dx, at.y, at.z},
                      {.time = time, .ease = kv::Ease::OutCubic, .local = true, .onComplete = "OnSlideComplete", .target = stage});
    stage->canSlidethis = false;
    slotNo += step;
    // Done as the slide begins, not at its end, so the incoming page and the one after it are
    // already active while the strip moves.
    SetCurrentSlot(slotNo);
}

void LevelScreenMovementController::OnSwipeRight() {
    // The first page has nothing before it, so the swipe is dropped without starting a slide;
    // OnSwipeLeft does the same on the last page.
    if (slotNo <= 0) return;
    slideBy(pageWidth, -1);
}

void LevelScreenMovementController::OnSwipeLeft() {
    if (slotNo >= pageCount() - 1) return;
    slideBy(-pageWidth, 1);
}

void MovableStage::bindFields(kv::FieldBinder<MovableStage>& b) {
    b.field("canSlidethis", &MovableStage::canSlidethis);
    b.method("OnSlideComplete", &MovableStage::OnSlideComplete);
}

// ---- the rest of the grid scene

void LevelSceneController::bindFields(kv::FieldBinder<LevelSceneController>& b) {
    b.field("themeId", &LevelSceneController::themeId);
    b.method("OnMovementCompleted", &LevelSceneController::OnMovementCompleted);
}

void LevelSceneController::start() {
    // A themeId of 0 means the theme currently chosen; another value fixes the theme for this
    // scene.
    const int theme = themeId == 0 ? Globals::currentTheme.get() : themeId;
    // The opening slide plays only when the number of open levels is above kLevelsBeforeSlide; at
    // exactly that number the scene stays still.
    if (LevelUnlocks::openIn(theme) > kLevelsBeforeSlide) startRoutine(SlideThis());
}

// Waits half a second, then plays the tween from its beginning. The tween is looked up after the
// wait, and without one nothing happens.
kv::Routine LevelSceneController::SlideThis() {
    co_await kv::WaitForSeconds{0.5f};
    if (auto* t = tween()) {
        t->resetToBeginning();
        t->playForward();
    }
}

void LevelSceneController::OnMovementCompleted() {
    if (auto* t = tween()) t->setEnabled(false);
}

void LevelSlot::bindFields(kv::FieldBinder<LevelSlot>& b) { b.method("OnBackClicked", &LevelSlot::OnBackClicked); }

void LevelSlot::OnBackClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("MainScene");
}

void PlayDialogBoxController::bindFields(kv::FieldBinder<PlayDialogBoxController>& b) {
    using C = PlayDialogBoxController;
    b.method("OnCrossClicked", &C::OnCrossClicked)
        .method("OnPlayButtonClicked", &C::OnPlayButtonClicked)
        .method("OnUpgradeClicked", &C::OnUpgradeClicked)
        .method("OnKitchenUpgradeClick", &C::OnKitchenUpgradeClick)
        .method("OnInteriorUpgradeClick", &C::OnInteriorUpgradeClick);
}

void PlayDialogBoxController::OnUpgradeClicked() {
    // Has to come before the load, while the active scene is still the one being left.
    Globals::prevSceneName = kv::Scenes::active();
    kv::Scenes::load("UpgradeScene");
}

KV_REGISTER_COMPONENT(LevelController)
KV_REGISTER_COMPONENT(LevelBlock)
KV_REGISTER_COMPONENT(LevelScreenMovementController)
KV_REGISTER_COMPONENT(MovableStage)
KV_REGISTER_COMPONENT(LevelSceneController)
KV_REGISTER_COMPONENT(LevelSlot)
KV_REGISTER_COMPONENT(PlayDialogBoxController)
