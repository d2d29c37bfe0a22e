// The mode menu ("Menu-c#"): the way into the mode flow. Its five buttons, tapped through the
// flow's tap routine, choose the game mode and open the play scene, the career map, the shop or
// the crown packs; the flow's crowns ("PlayerMoney") are shown.
#pragma once
#include "menus/ModeFlowTaps.h"

class MenuController : public ModeFlowTapScreen {
    KV_COMPONENT(MenuController)
public:
    kv::SoundClip tapSfx;
    kv::ObjectRef playerMoney;  // text mesh: "Coins: $" and the balance

    static void bindFields(kv::FieldBinder<MenuController>& b);

    void awake() override;

protected:
    std::optional<TapAnswer> answerTap(kv::GameObject& hit) override;
};
