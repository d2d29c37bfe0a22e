// Theme selection ("SelectTheme"): a scrolled list with a card per registered theme (ThemeCards
// lays them out). Picking one sets the current theme, builds its product tables and opens its
// level selection. Three components share the scene, each with its own set of handlers that the
// scene's buttons bind to: the theme buttons (ThemeController), the list (ThemeMovementController,
// which glides to the highest unlocked theme) and ThemeSelectionController (the one-time unlock
// message and the back key). The named handlers ask the theme descriptions which theme they pick.
#pragma once
#include <string>

#include "core/ThemeUnlock.h"
#include "platform/engine.h"
#include "platform/ui.h"

// Sets the theme, builds its tables and loads the scene (the part every theme handler shares).
void pickTheme(int theme, const std::string& scene);

// The theme list's cards: on creation, each theme with a card gets its card and, below it, its
// level-list button if it has one (the templates of its card fragment, which the scene includes as
// "@themeCards"), side by side in theme order and centred; the list scrolls from its first card
// to its last.
class ThemeCards : public kv::Component {
    KV_COMPONENT(ThemeCards)
public:
    float spacing = 340;      // between the centres of two cards
    float cardY = 20, listButtonY = -175;
    float scrollMargin = 280;  // how far the outer cards' centres stay inside the view's edges
    static void bindFields(kv::FieldBinder<ThemeCards>& b);

    void awake() override;

private:
    void place(const std::string& templateName, float x, float y, bool required);
};

class ThemeController : public kv::Component {
    KV_COMPONENT(ThemeController)
public:
    int themeId = 1;
    bool isOpen = false;
    std::string onSprite, offSprite;
    int maxUnlockTheme = 1;
    bool canSelectTheme = false;
    static constexpr float kTapGuardSeconds = 1.25f;
    static void bindFields(kv::FieldBinder<ThemeController>& b);

    void awake() override;
    void start() override;
    void update() override;
    void OnClickToThis();
    kv::Routine ActivateTheme();
    void SetLanguage() {}

private:
    kv::UIDragScrollArea* dragArea() const;
};

class ThemeMovementController : public kv::Component {
    KV_COMPONENT(ThemeMovementController)
public:
    kv::CompRef<kv::UIScrollBar> scrollBar;
    kv::ObjectRef modeText, _movePanel;
    static void bindFields(kv::FieldBinder<ThemeMovementController>& b);

    void start() override;
    kv::Routine SetTweenPos();
    kv::Routine SetScrollBar(float target);

    void OnClickedToRestaurent();
    void OnClickedToSeaBeach();
    void OnClickedToHomeThmeme();
    void OnClickedToBakery();
    void OnBackClicked();

private:
    void pickBy(const char* handler);
};

class ThemeSelectionController : public kv::Component {
    KV_COMPONENT(ThemeSelectionController)
public:
    static inline kv::PerWorld<bool>& isNewThemeUnlocked = ThemeUnlock::newThemeUnlocked;  // the scenes' name for it
    kv::ObjectRef exitPanel;
    kv::ObjectRef unLockMassege;  // placed at scale 0
    static void bindFields(kv::FieldBinder<ThemeSelectionController>& b);

    void start() override { ShowMassesgePopUp(); }
    void update() override;
    void ShowMassesgePopUp();

    void OnRestaurentClicked();
    void OnSeaBeachClicked();
    void OnKitchenClicked();
    void OnBakeryClicked();
};
