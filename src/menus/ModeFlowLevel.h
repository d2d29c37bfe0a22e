// The set-up of "Game-c#", the mode flow's play scene: the restaurant kitchen, played as a kitchen
// of its own (so its product tables, stars and scores never mix with the restaurant's levels, and
// its wins open no level of the maps), driven by the scene's level driver in the mode the mode
// menu stored. From the career map ("CAREER", "LIMITED_CUSTOMER") it plays the chosen career
// level: the career keys give its target, its clock, its products and whether candy may be used;
// free play plays the scene's free-play level with every product. A career win pays the level's
// prize into the flow's crowns ("PlayerMoney") and raises the career advance, which opens the next
// item of the map. The result and pause panels lead back to the mode menu.
//
// It wakes before every other object of the scene (its fragment is included first), so the
// kitchen and the level driver find the level and the theme already chosen.
#pragma once
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "core/Globals.h"
#include "core/ModeFlowKitchen.h"
#include "level/MainGameController.h"
#include "platform/engine.h"

class ModeFlowLevel : public kv::Component {
    KV_COMPONENT(ModeFlowLevel)
public:
    kv::CompRef<MainGameController> levelDriver;
    int freePlayLevel = 1;               // the driver's list entry free play uses
    std::vector<int> freePlayProducts;   // product ids; also what a career level without products offers
    std::vector<kv::ObjectRef> menuButtons;    // panel buttons that lead to the mode menu here
    std::vector<kv::ObjectRef> hiddenButtons;  // panel buttons this scene has no use for
    kv::ObjectRef winCaption;  // the win panel's caption: a career win names its prize there
    // The HUD's level pill: free play has no level number, so it reads the scene's words instead.
    kv::ObjectRef levelCaption, levelNumber;
    kv::TextKey freePlayCaption, freePlayNumber;  // what the level pill says in free play
    GameMode mode = GameMode::None;  // the game mode played, as the menus stored it
    int level = 0;          // the career level played (free play: freePlayLevel)
    bool settled = false;   // the end of the level has been seen (a win is paid once)
    bool hudNamed = false;  // the level pill has been given free play's words
    int previousTheme = 0, previousLevel = 0;  // what was chosen before the scene, put back after

    // The mode flow's kitchen: a theme number of its own (core/ModeFlowKitchen.h).
    static constexpr int kKitchenTheme = ModeFlowKitchen::kTheme;
    static inline kv::PerWorld<ThemeProductList>& products = ModeFlowKitchen::products;

    static void bindFields(kv::FieldBinder<ModeFlowLevel>& b);

    void awake() override;
    void update() override;
    void onDestroy() override;

    void OnMenuClicked();

private:
    std::vector<int> careerProductNumbers() const;
    void useCareerKeys(MainGameController& driver);
    void payCareerWin();
    void leadPanelsToTheMenu();
    void nameFreePlayInTheHud();
};
