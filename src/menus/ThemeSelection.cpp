#include "menus/ThemeSelection.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "level/MenuLinks.h"
#include "platform/tween.h"

void pickTheme(int theme, const std::string& scene) {
    Globals::currentTheme = theme;
    Globals::buildProductList(theme);
    kv::Scenes::load(scene);
}

// ---- ThemeController

void ThemeController::bindFields(kv::FieldBinder<ThemeController>& b) {
    using C = ThemeController;
    b.field("themeId", &C::themeId)
        .field("isOpen", &C::isOpen)
        .field("onSprite", &C::onSprite)
        .field("offSprite", &C::offSprite)
        .field("maxUnlockTheme", &C::maxUnlockTheme)
        .field("canSelectTheme", &C::canSelectTheme);
    b.method("OnClickToThis", &C::OnClickToThis).method("SetLanguage", &C::SetLanguage);
}

kv::UIDragScrollArea* ThemeController::dragArea() const { return gameObject().getComponent<kv::UIDragScrollArea>(); }

void ThemeController::awake() {
    if (auto* drag = dragArea()) drag->setEnabled(false);
}

void ThemeController::start() { startRoutine(ActivateTheme()); }

// Taps in the scene's first moments are ignored, so a tap meant for the screen before does not
// pick a theme.
kv::Routine ThemeController::ActivateTheme() {
    co_await kv::WaitForSeconds{kTapGuardSeconds};
    canSelectTheme = true;
    if (auto* drag = dragArea()) drag->setEnabled(true);
}

// Every theme button is open; the stored theme steers only the list's glide and the message.
void ThemeController::update() {
    if (kv::Store::hasKey(StoreKeys::maxUnlockTheme)) maxUnlockTheme = kv::Store::getInt(StoreKeys::maxUnlockTheme);
    kv::Store::setInt(StoreKeys::maxUnlockTheme, maxUnlockTheme);
    isOpen = ThemeDescription::onCard(themeId) != nullptr;
    if (auto* sprite = gameObject().getComponent<kv::UISprite>()) sprite->sprite = isOpen ? onSprite : offSprite;
}

void ThemeController::OnClickToThis() {
    if (!isOpen || !canSelectTheme) return;
    MenuLinks::playButtonSound();
    if (const ThemeDescription* d = ThemeDescription::onCard(themeId)) pickTheme(themeId, d->mapScene);
}

// ---- ThemeMovementController

void ThemeMovementController::bindFields(kv::FieldBinder<ThemeMovementController>& b) {
    using C = ThemeMovementController;
    b.field("scrollBar", &C::scrollBar).field("modeText", &C::modeText).field("_movePanel", &C::_movePanel);
    b.method("OnClickedToRestaurent", &C::OnClickedToRestaurent)
        .method("OnClickedToSeaBeach", &C::OnClickedToSeaBeach)
        .method("OnClickedToHomeThmeme", &C::OnClickedToHomeThmeme)
        .method("OnClickedToBakery", &C::OnClickedToBakery)
        .method("OnBackClicked", &C::OnBackClicked);
}

void ThemeMovementController::start() { startRoutine(SetTweenPos()); }

kv::Routine ThemeMovementController::SetTweenPos() {
    co_await kv::WaitForSeconds{0.5f};
    if (auto* bar = scrollBar.get()) bar->setValue(1);
    const ThemeDescription* newest = ThemeDescription::onCard(kv::Store::getInt(StoreKeys::maxUnlockTheme));
    if (!newest) co_return;
    startRoutine(SetScrollBar(newest->cardScroll));
}

// Glides from the list's end back to the target at about one unit a second.
kv::Routine ThemeMovementController::SetScrollBar(float target) {
    float counter = 1;
    while (counter > target) {
        counter -= kv::Time::deltaTime();
        if (auto* bar = scrollBar.get()) bar->setValue(counter);
        co_await kv::WaitForSeconds{kv::Time::deltaTime()};
    }
}

void ThemeMovementController::OnClickedToRestaurent() {
    MenuLinks::playButtonSound();
    pickTheme(1, "LevelScene");
}
void ThemeMovementController::OnClickedToSeaBeach() {
    MenuLinks::playButtonSound();
    pickTheme(2, "SeaThemeLevel");
}
void ThemeMovementController::OnClickedToHomeThmeme() {
    MenuLinks::playButtonSound();
    pickTheme(3, "HomeThemeLevel");
}
void ThemeMovementController::OnClickedToBakery() {
    MenuLinks::playButtonSound();
    pickTheme(4, "BakeryThemeLevel");
}
void ThemeMovementController::OnBackClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("MainScene");
}

// ---- ThemeSelectionController

void ThemeSelectionController::bindFields(kv::FieldBinder<ThemeSelectionController>& b) {
    using C = ThemeSelectionController;
    b.staticField("isNewThemeUnlocked", &C::isNewThemeUnlocked);
    b.field("exitPanel", &C::exitPanel).field("unLockMassege", &C::unLockMassege);
    b.method("OnRestaurentClicked", &C::OnRestaurentClicked)
        .method("OnSeaBeachClicked", &C::OnSeaBeachClicked)
        .method("OnKitchenClicked", &C::OnKitchenClicked)
        .method("OnBakeryClicked", &C::OnBakeryClicked)
        .method("ShowMassesgePopUp", &C::ShowMassesgePopUp);
}

// Grows the message, and 1.5 s later shrinks it away again: shown once per unlock.
void ThemeSelectionController::ShowMassesgePopUp() {
    if (!isNewThemeUnlocked) return;
    isNewThemeUnlocked = false;
    kv::Tween::scaleTo(unLockMassege, {1, 1, 1}, {.time = 0.5f, .ease = kv::Ease::InCubic});
    kv::Tween::scaleTo(unLockMassege, {0, 0, 0}, {.time = 0.5f, .delay = 1.5f, .ease = kv::Ease::InElastic});
}

void ThemeSelectionController::update() {
    if (kv::Input::key("Escape"))
        if (kv::GameObject* p = exitPanel.get()) p->setActive(true);
}

void ThemeSelectionController::OnRestaurentClicked() { pickTheme(1, "LevelScene"); }
void ThemeSelectionController::OnSeaBeachClicked() { pickTheme(2, "SeaThemeLevel"); }
void ThemeSelectionController::OnKitchenClicked() { pickTheme(3, "LevelScene"); }
void ThemeSelectionController::OnBakeryClicked() { pickTheme(4, "LevelScene"); }

KV_REGISTER_COMPONENT(ThemeController)
KV_REGISTER_COMPONENT(ThemeMovementController)
KV_REGISTER_COMPONENT(ThemeSelectionController)
