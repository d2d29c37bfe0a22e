#include "menus/UpgradePageController.h"

#include "core/Globals.h"
#include "level/MenuLinks.h"

void UpgradePageController::bindFields(kv::FieldBinder<UpgradePageController>& b) {
    b.method("OnCrossClicked", &UpgradePageController::OnCrossClicked);
}

// Opened from anywhere else (no scene recorded), the page still closes, to the main menu.
void UpgradePageController::OnCrossClicked() {
    MenuLinks::playButtonSound();
    const std::string& from = Globals::prevSceneName;
    const bool fromLevel = from == "ThemeBakery" || from == "ThemeHome" || from == "ThemeRestaurent" || from == "ThemeSeaBeach";
    kv::Scenes::load(fromLevel ? "RestaurentThemeLevel" : "MainScene");
}

KV_REGISTER_COMPONENT(UpgradePageController)
