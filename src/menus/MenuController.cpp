#include "menus/MenuController.h"

#include <string_view>

#include "core/GameMode.h"
#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "menus/ModeFlowMoney.h"

KV_REGISTER_DERIVED(MenuController, ModeFlowTapScreen)

namespace {

// The mode menu's buttons: the mode each one stores (null: the mode stays) and where it leads.
struct ModeButton {
    std::string_view name;
    GameMode mode;  // None: the button starts no level
    const char* scene;
};
constexpr ModeButton kButtons[] = {
    {"Button-01", GameMode::FreePlay, "Game-c#"},
    {"Button-02", GameMode::Career, "LevelSelection-c#"},
    {"Button-03", GameMode::None, "Shop-c#"},
    {"Button-04", GameMode::None, "BuyCoinPack-c#"},
    {"Button-05", GameMode::LimitedCustomer, "LevelSelection-c#"},
};

}  // namespace

void MenuController::bindFields(kv::FieldBinder<MenuController>& b) {
    b.field("tapSfx", &MenuController::tapSfx).field("playerMoney", &MenuController::playerMoney);
}

void MenuController::awake() {
    kv::Time::setTimeScale(1);  // a level left from its pause panel comes back here
    ModeFlowMoney::showBalance(playerMoney, kv::Store::getInt(StoreKeys::playerMoney));
}

std::optional<ModeFlowTapScreen::TapAnswer> MenuController::answerTap(kv::GameObject& hit) {
    for (const ModeButton& b : kButtons) {
        if (hit.name != b.name) continue;
        if (b.mode != GameMode::None) storeGameMode(b.mode);
        return TapAnswer{tapSfx, 1, b.scene};
    }
    return std::nullopt;
}
