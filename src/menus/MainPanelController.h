// The main menu: loads the balances (creating them on a first visit), the patience bonus and the
// language; Play opens the restaurant level map, Shop the upgrade page, Settings the settings
// panel; the phone's back key (Escape) held shows the exit panel. MainPageController shows the
// balances on the menu's labels; ExitPanelController is the exit confirmation.
#pragma once
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class MainPanelController : public kv::Component {
    KV_COMPONENT(MainPanelController)
public:
    float gameCoins = 0, gameGems = 0;
    kv::ObjectRef exitPanel, settingPanel;
    kv::ObjectRef playDialog;  // all kitchens and the upgrades
    kv::ObjectRef backButton, settingButton, aboutButton, fbPlayButton;  // fly in on activation
    std::string privacyPolicyUrl;
    static constexpr float kFirstCoins = 500, kFirstGems = 2;
    static void bindFields(kv::FieldBinder<MainPanelController>& b);

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    void LoadGameStatus();
    void HidePopUps();
    std::string getSystemLanguage() const;

    void OnPlayButtonClicked();
    void OnShopButtonClicked();
    void OnSettingClicked();
    void OnMoreAppsClicked();
    void OnExitOkClicked();
    void OnExitNoClicked();
    void OnPrivacyClicked();
    void OnIntroClicked();  // the story pages
    void OnThemesClicked();  // shows the play dialog
    void OnModesClicked();   // the mode menu: career, free play, the item shop and coin packs
    void OnAboutClicked() {}
    void OnFbPlayClicked() {}
    void UpdateFbButton() {}
};

class MainPageController : public kv::Component {
    KV_COMPONENT(MainPageController)
public:
    kv::ObjectRef mainPageBg;
    kv::CompRef<kv::UILabel> coinLable, gemsLable;
    float gameCoins = 0, gameGems = 0;
    static constexpr float kFirstCoins = 1000, kFirstGems = 5;
    static void bindFields(kv::FieldBinder<MainPageController>& b);

    void start() override;
    void LoadGameStatus();
    void SaveGameStatus() {}
    void ClearStatus();
};

class ExitPanelController : public kv::Component {
    KV_COMPONENT(ExitPanelController)
public:
    kv::CompRef<kv::UILabel> exit;
    kv::ObjectRef okButton;          // Yes: quits, where the game can
    std::string storePageUrl;
    kv::TextKey cannotQuitText;      // the question where it cannot (a browser tab)
    static void bindFields(kv::FieldBinder<ExitPanelController>& b);

    void onEnable() override;
    void OnExitOk();
    void OnExitCancel();
    void OnLikeClicked();
};

// A message box whose OK hides it.
class PopUpManager : public kv::Component {
    KV_COMPONENT(PopUpManager)
public:
    static void bindFields(kv::FieldBinder<PopUpManager>& b);
    void OnOkClicked() { gameObject().setActive(false); }
};

// The coin and gem balances on a menu's labels, as stored (a screen that creates no balances).
class BalanceView : public kv::Component {
    KV_COMPONENT(BalanceView)
public:
    kv::CompRef<kv::UILabel> coinLabel, gemLabel;
    static void bindFields(kv::FieldBinder<BalanceView>& b);
    void start() override;
};
