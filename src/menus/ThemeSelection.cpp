/*
 * Builds the theme list and turns a tap on it into a loaded map. ThemeCards clones the cards on
 * creation from the theme descriptions; after that each way of picking a theme ends in pickTheme,
 * ThemeController with its own themeId, the other two controllers by looking up the name of the
 * handler. ThemeController and ThemeMovementController also share the stored maxUnlockTheme: the
 * first keeps it filled in, the second reads it half a second after its start to choose where the
 * list comes to rest.
 */
#include "menus/ThemeSelection.h"

#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "level/MenuLinks.h"
#include "platform/scene_loader.h"
#include "platform/tween.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// The theme number and its product tables are set before the load is asked for, so the scene that
// opens finds them ready.
void pickTheme(int theme, const std::string& scene) {
    Globals::currentTheme = theme;
    Globals::buildProductList(theme);
    kv::Scenes::load(scene);
}

namespace {

// Picks the theme that the theme screen's button of this handler stands for, if a theme claims it.
void pickThemeOf(const char* handler) {
    // Filled in by pickedBy along with the description it returns. A handler name that no theme
    // claims leaves the screen as it is.
    std::string scene;
    if (const ThemeDescription* d = ThemeDescription::pickedBy(handler, scene)) pickTheme(d->number, scene);
}

std::string numbered(const char* prefix, int theme) { return prefix + std::to_string(theme); }

// The themes on the theme screen, in theme order.
std::vector<const ThemeDescription*> themesWithCards() {
    std::vector<const ThemeDescription*> out;
    // A theme needs both to be on the theme screen and to name a card fragment. ThemeCards and the
    // "@themeCards" include both use this list, so the cards placed and the fragments included
    // cover the same themes.
    for (const ThemeDescription* d : ThemeDescription::all())
        if (ThemeDescription::onCard(d->number) && !d->cardFragment.empty()) out.push_back(d);
    return out;
}

// Their card fragments, for the screen's "@themeCards" include.
[[maybe_unused]] const bool kCardListDefined = [] {
    // The paths are handed over as a function and not as a finished list, because this line runs
    // during static initialisation, when the order in which other source files set up their data
    // is not fixed.
    kv::defineFragmentList("themeCards", [] {
        std::vector<std::string> paths;
        for (const ThemeDescription* d : themesWithCards()) paths.push_back(d->cardFragment);
        return paths;
    });
    // The value itself is not used; the constant exists so that its initialiser makes the
    // registration above.
    return true;
}();

}  // namespace

// ---- ThemeCards

void ThemeCards::bindFields(kv::FieldBinder<ThemeCards>& b) {
    b.field("spacing", &ThemeCards::spacing)
        .field("cardY", &ThemeCards::cardY)
        .field("listButtonY", &ThemeCards::listButtonY)
        .field("scrollMargin", &ThemeCards::scrollMargin);
}

// All cards first, then all list buttons: the list's children in the order a player reads them
// row by row.
void ThemeCards::awake() {
    const std::vector<const ThemeDescription*> themes = themesWithCards();
    // Half the distance between the first and last card, which centres the row on 0. Four themes
    // at spacing 340 give 510, so the cards stand at -510, -170, 170 and 510. The test for an
    // empty list matters because size() - 1 is unsigned and would wrap round to a huge number.
    const float halfWidth = spacing * static_cast<float>(themes.empty() ? 0 : themes.size() - 1) / 2;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < themes.size(); ++i)
            place(numbered(pass == 0 ? "Theme" : "Grid", themes[i]->number), spacing * static_cast<float>(i) - halfWidth,
                  pass == 0 ? cardY : listButtonY, pass == 0);
    if (auto* view = gameObject().getComponent<kv::UIScrollView>()) {
        // How far the list moves to either side. With a half width of 510 and a margin of 280 it
        // is 230: moved right by 230, the first card stands at -280. One or two cards at the
        // default spacing give 0, so the list stays put.
        const float reach = std::max(0.0f, halfWidth - scrollMargin);
        view->from = {reach, 0, 0};
        view->to = {-reach, 0, 0};
    }
}

// A theme without a level list has no list button; a card is always there.
void ThemeCards::place(const std::string& templateName, float x, float y, bool required) {
    kv::World& w = kv::World::current();
    kv::GameObject* t = w.findTemplate(templateName);
    if (!t) {
        if (required)
            std::fprintf(stderr, "ThemeCards: no template \"%s\" in the theme cards of \"%s\"\n",
                         templateName.c_str(), w.activeScene().c_str());
        return;
    }
    kv::ObjectRef card = w.instantiate(t->ref(), {x, y, 0}, {}, objectRef());
    if (kv::GameObject* g = card.get()) {
        g->name = templateName;
        // Set again as a local position, so that x and y count from the list object, the card's
        // parent.
        g->transform.setLocalPosition({x, y, 0});
    }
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
    // Dragging stays off until ActivateTheme turns it on together with the taps.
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
    // The stored number is read before it is written back, so progress is never overwritten by the
    // field. With nothing stored, the field's own value becomes the stored one.
    if (kv::Store::hasKey(StoreKeys::maxUnlockTheme)) maxUnlockTheme = kv::Store::getInt(StoreKeys::maxUnlockTheme);
    kv::Store::setInt(StoreKeys::maxUnlockTheme, maxUnlockTheme);
    isOpen = ThemeDescription::onCard(themeId) != nullptr;
    if (auto* sprite = gameObject().getComponent<kv::UISprite>()) sprite->sprite = isOpen ? onSprite : offSprite;
}

void ThemeController::OnClickToThis() {
    // isOpen is false by default and is worked out in update, canSelectTheme is set once the guard
    // time is over; a tap before either is dropped without a sound.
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
    // Puts the bar at the end from which SetScrollBar starts its count. If the stored theme is not
    // on the screen, the list stays there.
    if (auto* bar = scrollBar.get()) bar->setValue(1);
    const ThemeDescription* newest = ThemeDescription::onCard(kv::Store::getInt(StoreKeys::maxUnlockTheme));
    if (!newest) co_return;
    startRoutine(SetScrollBar(newest->cardScroll));
}

// Glides from the list's end back to the target at about one unit a second.
kv::Routine ThemeMovementController::SetScrollBar(float target) {
    float counter = 1;
    // A target of 0.25 leaves 0.75 to travel, about three quarters of a second. A target of 1 or
    // more skips the loop and the bar keeps its value.
    while (counter > target) {
        counter -= kv::Time::deltaTime();
        if (auto* bar = scrollBar.get()) bar->setValue(counter);
        co_await kv::WaitForSeconds{kv::Time::deltaTime()};
    }
}

// The handler's name is a lookup key into the theme descriptions, so the strings below must stay
// as the descriptions spell them. The click sounds even if no theme answers to the name.
void ThemeMovementController::pickBy(const char* handler) {
    MenuLinks::playButtonSound();
    pickThemeOf(handler);
}
void ThemeMovementController::OnClickedToRestaurent() { pickBy("OnClickedToRestaurent"); }
void ThemeMovementController::OnClickedToSeaBeach() { pickBy("OnClickedToSeaBeach"); }
void ThemeMovementController::OnClickedToHomeThmeme() { pickBy("OnClickedToHomeThmeme"); }
void ThemeMovementController::OnClickedToBakery() { pickBy("OnClickedToBakery"); }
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
    // Cleared before the tweens start, so coming back to this screen does not show the message
    // again.
    isNewThemeUnlocked = false;
    kv::Tween::scaleTo(unLockMassege, {1, 1, 1}, {.time = 0.5f, .ease = kv::Ease::InCubic});
    // Both tweens are started now and the delay counts from the same moment: the message is full
    // size from 0.5 s to 1.5 s and gone at 2 s.
    kv::Tween::scaleTo(unLockMassege, {0, 0, 0}, {.time = 0.5f, .delay = 1.5f, .ease = kv::Ease::InElastic});
}

void ThemeSelectionController::update() {
    if (kv::Input::key("Escape"))
        if (kv::GameObject* p = exitPanel.get()) p->setActive(true);
}

// No click sound on these.
void ThemeSelectionController::OnRestaurentClicked() { pickThemeOf("OnRestaurentClicked"); }
void ThemeSelectionController::OnSeaBeachClicked() { pickThemeOf("OnSeaBeachClicked"); }
void ThemeSelectionController::OnKitchenClicked() { pickThemeOf("OnKitchenClicked"); }
void ThemeSelectionController::OnBakeryClicked() { pickThemeOf("OnBakeryClicked"); }

KV_REGISTER_COMPONENT(ThemeCards)
KV_REGISTER_COMPONENT(ThemeController)
KV_REGISTER_COMPONENT(ThemeMovementController)
KV_REGISTER_COMPONENT(ThemeSelectionController)
