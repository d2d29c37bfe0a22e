/*
 * Runs the main menu around the coin and gem balances kept in kv::Store. MainPanelController loads
 * them in awake, before start hides the pop-ups, and copies them into Globals; MainPageController
 * does its own load with different first values and writes its labels, while BalanceView only
 * reads. On an empty store, whichever of the two creating components runs first sets the balance,
 * because the other then finds the key present. The click handlers either switch a panel on or
 * off, ask for a scene load, or hand over to the world to quit or open a page.
 */
#include "menus/MainPanelController.h"

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/Language.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "level/MenuLinks.h"
#include "menus/SceneFlow.h"
#include "platform/tween.h"
#include "services/InterstitialAdsManager_NEW.h"

void MainPanelController::bindFields(kv::FieldBinder<MainPanelController>& b) {
    using C = MainPanelController;
    b.field("gameCoins", &C::gameCoins)
        .field("gameGems", &C::gameGems)
        .field("exitPanel", &C::exitPanel)
        .field("settingPanel", &C::settingPanel)
        .field("playDialog", &C::playDialog)
        .field("backButton", &C::backButton)
        .field("settingButton", &C::settingButton)
        .field("aboutButton", &C::aboutButton)
        .field("fbPlayButton", &C::fbPlayButton)
        .field("privacyPolicyUrl", &C::privacyPolicyUrl);
    // Buttons name their handler by string, so renaming an entry here means changing every button
    // that refers to it.
    b.method("OnPlayButtonClicked", &C::OnPlayButtonClicked)
        .method("OnShopButtonClicked", &C::OnShopButtonClicked)
        .method("OnSettingClicked", &C::OnSettingClicked)
        .method("OnMoreAppsClicked", &C::OnMoreAppsClicked)
        .method("OnExitOkClicked", &C::OnExitOkClicked)
        .method("OnExitNoClicked", &C::OnExitNoClicked)
        .method("OnPrivacyClicked", &C::OnPrivacyClicked)
        .method("OnIntroClicked", &C::OnIntroClicked)
        .method("OnThemesClicked", &C::OnThemesClicked)
        .method("OnModesClicked", &C::OnModesClicked)
        .method("OnAboutClicked", &C::OnAboutClicked)
        .method("OnFbPlayClicked", &C::OnFbPlayClicked)
        .method("UpdateFbButton", &C::UpdateFbButton);
}

void MainPanelController::awake() { LoadGameStatus(); }

// A missing balance starts at its first value; one that is there is kept (a store that lost only
// its gems keeps the player's coins).
void MainPanelController::LoadGameStatus() {
    if (!kv::Store::hasKey(StoreKeys::gameCoin)) kv::Store::setFloat(StoreKeys::gameCoin, kFirstCoins);
    if (!kv::Store::hasKey(StoreKeys::gameGems)) kv::Store::setFloat(StoreKeys::gameGems, kFirstGems);
    // Both keys exist by now, so these reads need no fallback: an empty store gives 500 coins and
    // 2 gems, while one holding 120 coins and no gems gives 120 and 2.
    gameCoins = kv::Store::getFloat(StoreKeys::gameCoin);
    gameGems = kv::Store::getFloat(StoreKeys::gameGems);
    if (kv::Store::hasKey(StoreKeys::customerPatience)) {
        Globals::customerPatience = kv::Store::getFloat(StoreKeys::customerPatience);
    } else {
        // A missing bonus counts as 0 and is written back, so the store and Globals agree from the
        // first visit on.
        Globals::customerPatience = 0;
        kv::Store::setFloat(StoreKeys::customerPatience, 0);
    }
    // The device's language matters only while none is stored; a language already in the store
    // survives a change of the device's setting.
    if (!kv::Store::hasKey(StoreKeys::currentLanguage)) kv::Store::setString(StoreKeys::currentLanguage, getSystemLanguage());
    Globals::_totalGameCoin = gameCoins;
    Globals::_totalGameGems = gameGems;
}

// The first of the game's languages that the device's language is, else English.
std::string MainPanelController::getSystemLanguage() const { return Language::fromDevice(world().systemLanguage); }

void MainPanelController::start() { HidePopUps(); }

void MainPanelController::HidePopUps() {
    for (kv::ObjectRef r : {settingPanel, exitPanel, playDialog})
        if (kv::GameObject* p = r.get()) p->setActive(false);
}

void MainPanelController::onEnable() {
    for (kv::ObjectRef r : {backButton, settingButton, aboutButton, fbPlayButton}) {
        kv::GameObject* button = r.get();
        if (!button || !button->activeInHierarchy()) continue;
        // The resting place has to be read before the jump below, since it is the tween's target.
        // All the buttons set off from the same x and y but keep their own z: one placed at (1,
        // 0.5, 3) starts at (-2, -1.2, 3), waits 0.2 s and takes 0.5 s to spring back.
        const kv::Vec3 placed = button->transform.position();
        button->transform.setPosition({-2, -1.2f, placed.z});
        kv::Tween::moveTo(*button, placed, {.time = 0.5f, .delay = 0.2f, .ease = kv::Ease::Spring});
    }
}

void MainPanelController::update() {
    // Sets the panel active instead of toggling it, so a key held over many frames leaves it open.
    if (kv::Input::key("Escape"))
        if (kv::GameObject* p = exitPanel.get()) p->setActive(true);
}

// The load happens at the end of the frame, so the interstitial is still asked for here.
void MainPanelController::OnPlayButtonClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load(ThemeDescription::first().mapScene);
    InterstitialAdsManager_NEW::showShared();
}

void MainPanelController::OnShopButtonClicked() {
    // Keeps this menu's own name, taken while it is still the active scene; the other buttons here
    // leave prevSceneName as it was.
    Globals::prevSceneName = kv::Scenes::active();
    MenuLinks::playButtonSound();
    kv::Scenes::load("UpgradeScene");
}

void MainPanelController::OnModesClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("Menu-c#");
}

void MainPanelController::OnSettingClicked() {
    MenuLinks::playButtonSound();
    if (kv::GameObject* p = settingPanel.get()) p->setActive(true);
}

void MainPanelController::OnMoreAppsClicked() {
    MenuLinks::playButtonSound();
    // Opens the same exit panel as Escape does; no list of apps is shown from here.
    if (kv::GameObject* p = exitPanel.get()) p->setActive(true);
}

void MainPanelController::OnExitOkClicked() {
    MenuLinks::playButtonSound();
    world().quit();
}

void MainPanelController::OnExitNoClicked() {
    MenuLinks::playButtonSound();
    if (kv::GameObject* p = exitPanel.get()) p->setActive(false);
}

void MainPanelController::OnPrivacyClicked() {
    MenuLinks::playButtonSound();
    // Without an address the tap only plays its sound, and appInBackground keeps its value because
    // the return comes before the flag is cleared.
    if (privacyPolicyUrl.empty()) return;
    LevelLoad::appInBackground = false;
    world().openUrl(privacyPolicyUrl);
}

void MainPanelController::OnIntroClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("IntroScene");
}

void MainPanelController::OnThemesClicked() {
    MenuLinks::playButtonSound();
    if (kv::GameObject* p = playDialog.get()) p->setActive(true);
}

void MainPageController::bindFields(kv::FieldBinder<MainPageController>& b) {
    using C = MainPageController;
    b.field("mainPageBg", &C::mainPageBg)
        .field("coinLable", &C::coinLable)
        .field("gemsLable", &C::gemsLable)
        .field("gameCoins", &C::gameCoins)
        .field("gameGems", &C::gameGems);
    b.method("SaveGameStatus", &C::SaveGameStatus).method("ClearStatus", &C::ClearStatus);
}

void MainPageController::start() { LoadGameStatus(); }

// As the main panel: only a missing balance gets its first value.
void MainPageController::LoadGameStatus() {
    // The -1 fallback marks a missing key, so a stored 0 still counts as a real balance: 0 coins
    // and no gems key gives 0 and 5. A balance stored as exactly -1 would be taken for missing and
    // replaced.
    gameCoins = kv::Store::getFloat(StoreKeys::gameCoin, -1);
    gameGems = kv::Store::getFloat(StoreKeys::gameGems, -1);
    if (gameCoins == -1) {
        gameCoins = kFirstCoins;
        kv::Store::setFloat(StoreKeys::gameCoin, gameCoins);
    }
    if (gameGems == -1) {
        gameGems = kFirstGems;
        kv::Store::setFloat(StoreKeys::gameGems, gameGems);
    }
    // The labels are filled once per load, after the first values are settled; a later change in
    // the store shows only when LoadGameStatus runs again.
    if (auto* l = coinLable.get()) l->text = kv::formatNumber(gameCoins);
    if (auto* l = gemsLable.get()) l->text = kv::formatNumber(gameGems);
}

// Wipes the whole store, not just the balances: the language, the patience bonus and the career
// keys go too. The fields, labels and Globals keep their old values until the next load, which
// then creates first balances again.
void MainPageController::ClearStatus() { kv::Store::deleteAll(); }

void BalanceView::bindFields(kv::FieldBinder<BalanceView>& b) {
    b.field("coinLabel", &BalanceView::coinLabel).field("gemLabel", &BalanceView::gemLabel);
}

// Reads the store directly instead of Globals, and only once, so coins spent while this screen is
// open do not change its labels.
void BalanceView::start() {
    if (auto* l = coinLabel.get()) l->text = kv::formatNumber(kv::Store::getFloat(StoreKeys::gameCoin));
    if (auto* l = gemLabel.get()) l->text = kv::formatNumber(kv::Store::getFloat(StoreKeys::gameGems));
}

void ExitPanelController::bindFields(kv::FieldBinder<ExitPanelController>& b) {
    b.field("exit", &ExitPanelController::exit)
        .field("okButton", &ExitPanelController::okButton)
        .field("storePageUrl", &ExitPanelController::storePageUrl)
        .field("cannotQuitText", &ExitPanelController::cannotQuitText);
    b.method("OnExitOk", &ExitPanelController::OnExitOk)
        .method("OnExitCancel", &ExitPanelController::OnExitCancel)
        .method("OnLikeClicked", &ExitPanelController::OnLikeClicked);
}

// In a browser Yes could do nothing: the panel says how to leave instead and offers No and Rate.
void ExitPanelController::onEnable() {
    if (world().canQuit) return;
    if (kv::GameObject* yes = okButton.get()) yes->setActive(false);
    // With no replacement text set, the original question stays, although Yes is already hidden.
    if (kv::UILabel* question = exit.get(); question && !cannotQuitText.empty()) setLabelKey(question, cannotQuitText);
}

void ExitPanelController::OnExitOk() {
    MenuLinks::playButtonSound();
    world().quit();
}

void ExitPanelController::OnExitCancel() {
    MenuLinks::playButtonSound();
    // The object carrying this component is a child of the panel, so the parent is what gets
    // hidden; without a parent the tap only plays its sound.
    if (kv::GameObject* panel = gameObject().transform.parent().get()) panel->setActive(false);
}

void ExitPanelController::OnLikeClicked() {
    // Cleared before the address is checked, unlike in OnPrivacyClicked, so the flag changes even
    // when there is no page to open.
    LevelLoad::appInBackground = false;
    if (!storePageUrl.empty()) world().openUrl(storePageUrl);
}

void PopUpManager::bindFields(kv::FieldBinder<PopUpManager>& b) { b.method("OnOkClicked", &PopUpManager::OnOkClicked); }

KV_REGISTER_COMPONENT(MainPanelController)
KV_REGISTER_COMPONENT(MainPageController)
KV_REGISTER_COMPONENT(ExitPanelController)
KV_REGISTER_COMPONENT(PopUpManager)
KV_REGISTER_COMPONENT(BalanceView)
