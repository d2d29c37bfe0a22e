/*
 * Keeps the sound switch and the chosen language in step with the store and the screen. The sound
 * state is stored inverted, 1 for off and 0 for on: the settings panel reads it when enabled,
 * writes it on a toggle and when disabled, and redraws the icons from `soundOn` each frame. A
 * language button's code goes to Language, then the marks and title pictures are refreshed and a
 * delayed routine closes the language panel.
 */
#include "menus/SettingPanelController.h"

#include "core/Globals.h"
#include "core/Language.h"
#include "core/StoreKeys.h"
#include "level/MenuLinks.h"
#include "menus/SceneFlow.h"

void SettingPanelController::bindFields(kv::FieldBinder<SettingPanelController>& b) {
    using C = SettingPanelController;
    b.field("soundOn", &C::soundOn)
        .field("Sound", &C::Sound)
        .field("SoundOff", &C::SoundOff)
        .field("languagePanel", &C::languagePanel)
        .field("status", &C::status)
        .field("moreGamesUrl", &C::moreGamesUrl);
    b.method("OnSoundButtonClicked", &C::OnSoundButtonClicked)
        .method("OnLanguageButtonClicked", &C::OnLanguageButtonClicked)
        .method("OnMOreGamesBUttonClicked", &C::OnMOreGamesBUttonClicked)
        .method("OnCrossClicked", &C::OnCrossClicked)
        .method("ChangeSprite", &C::ChangeSprite);
}

void SettingPanelController::awake() {
    // An icon found by name replaces the reference bound from the scene data; if the lookup finds
    // nothing, the bound one stays.
    if (kv::GameObject* g = kv::find("Sound")) Sound = g->ref();
    if (kv::GameObject* g = kv::find("SoundOff")) SoundOff = g->ref();
}

void SettingPanelController::onEnable() {
    // With nothing stored, `soundOn` keeps the value it has; a stored value other than 1 reads as
    // on.
    if (kv::Store::hasKey(StoreKeys::soundState)) soundOn = kv::Store::getInt(StoreKeys::soundState) != 1;
}

void SettingPanelController::onDisable() { kv::Store::setInt(StoreKeys::soundState, soundOn ? 0 : 1); }

void SettingPanelController::ChangeSprite() {
    if (kv::GameObject* on = Sound.get()) on->setActive(soundOn);
    if (kv::GameObject* off = SoundOff.get()) off->setActive(!soundOn);
}

// Music, effects and the stored switch change together; the click is heard only when turning on.
void SettingPanelController::OnSoundButtonClicked() {
    soundOn = !soundOn;
    Globals::isSoundOn = soundOn;
    kv::Store::setInt(StoreKeys::soundState, soundOn ? 0 : 1);
    MenuLinks::setMusicMuted(!soundOn);
    MenuLinks::playButtonSound();
}

void SettingPanelController::OnLanguageButtonClicked() {
    if (status == 0) {
        if (kv::GameObject* p = languagePanel.get()) p->setActive(true);
        status = 1;
    } else {
        status = 0;
    }
}

void SettingPanelController::OnMOreGamesBUttonClicked() {
    MenuLinks::playButtonSound();
    // Leaving here keeps `appInBackground` set: no page opens, so the next return to the game must
    // not lose its advert.
    if (moreGamesUrl.empty()) return;
    // Cleared before the page opens, so that coming back from it shows no app-open advert;
    // Openscript sets it again on that resume.
    LevelLoad::appInBackground = false;
    world().openUrl(moreGamesUrl);
}

// The close button shuts the language panel with the settings panel.
void SettingPanelController::OnCrossClicked() {
    MenuLinks::playButtonSound();
    kv::GameObject* languages = languagePanel.get();
    // Closing the language panel first runs its onDisable, which brings the settings text back, so
    // the settings are complete when they are next opened.
    if (languages && languages->activeInHierarchy()) {
        status = 0;
        languages->setActive(false);
    }
    gameObject().setActive(false);
}

void LanguagePanel::bindFields(kv::FieldBinder<LanguagePanel>& b) {
    b.field("SettingPanelText", &LanguagePanel::SettingPanelText);
    b.method("OnLanguageChosen", &LanguagePanel::OnLanguageChosen)
        .method("OnDesable", &LanguagePanel::OnDesable)
        .method("ResetPanel", &LanguagePanel::ResetPanel);
}

void LanguagePanel::onEnable() {
    if (kv::GameObject* text = SettingPanelText.get()) text->setActive(false);
    markCurrent();
}

void LanguagePanel::markCurrent() {
    const std::string shown = Language::current();
    // Only direct children are visited, so a language button nested deeper would never get its
    // mark; children without a LanguageButton are passed over.
    for (const kv::ObjectRef& child : gameObject().transform.children())
        if (kv::GameObject* g = child.get())
            if (auto* button = g->getComponent<LanguageButton>()) button->showChosen(button->code == shown);
}

void LanguagePanel::OnLanguageChosen() {
    kv::GameObject* button = kv::UIButton::current();
    auto* choice = button ? button->getComponent<LanguageButton>() : nullptr;
    if (!choice) return;
    MenuLinks::playButtonSound();
    // The choice has to come before markCurrent, which asks Language for the current code to
    // decide which button is marked.
    Language::choose(choice->code);
    markCurrent();
    // Titles that are inactive now can be skipped, because their onEnable picks the picture when
    // they are shown.
    for (kv::GameObject* g : world().sceneObjects())
        if (g->activeInHierarchy())
            if (auto* title = g->getComponent<TitleLanguageController>()) title->UpdateTitle();
    // Drops a countdown already running, so the delay counts from the last choice: choosing again
    // after 1 s closes the panel 2.5 s after the first tap, not 1.5 s.
    stopAllRoutines();
    startRoutine(HidePanel());
}

kv::Routine LanguagePanel::HidePanel() {
    co_await kv::WaitForSeconds{kCloseDelay};
    gameObject().setActive(false);  // onDisable shows the settings again
}

void LanguagePanel::OnDesable() {
    if (kv::GameObject* text = SettingPanelText.get()) text->setActive(true);
}

void LanguageButton::bindFields(kv::FieldBinder<LanguageButton>& b) {
    b.field("code", &LanguageButton::code)
        .field("mark", &LanguageButton::mark)
        .field("sprite", &LanguageButton::sprite)
        .field("chosenSprite", &LanguageButton::chosenSprite);
}

void LanguageButton::showChosen(bool chosen) {
    if (auto* picture = gameObject().getComponent<kv::UISprite>()) picture->sprite = chosen ? chosenSprite : sprite;
    if (kv::GameObject* tick = mark.get()) tick->setActive(chosen);
}

void TitleLanguageController::bindFields(kv::FieldBinder<TitleLanguageController>& b) {
    using C = TitleLanguageController;
    b.field("titleSprite", &C::titleSprite)
        .field("englishTitle", &C::englishTitle)
        .field("chineseTitle", &C::chineseTitle)
        .field("koreanTitle", &C::koreanTitle)
        .field("spanishTitle", &C::spanishTitle)
        .field("franceTitle", &C::franceTitle)
        .field("purtageseTitle", &C::purtageseTitle)
        .field("japaneseTitle", &C::japaneseTitle);
    b.method("UpdateTitle", &C::UpdateTitle);
}

// A code outside the seven leaves the picture the scene put there.
void TitleLanguageController::UpdateTitle() {
    kv::UISprite* sprite = titleSprite.get();
    if (!sprite) return;
    // The stored code decides; Language::current() serves only as the default when none is stored.
    const std::string code = kv::Store::getString(StoreKeys::currentLanguage, Language::current());
    // Codes are compared whole, so "zh-CN" finds the Chinese picture while a plain "zh" would
    // match nothing. A new language needs a row here and a bound field.
    const std::pair<const char*, const std::string*> titles[] = {
        {"en", &englishTitle}, {"zh-CN", &chineseTitle}, {"ko", &koreanTitle},  {"es", &spanishTitle},
        {"fr", &franceTitle},  {"pt", &purtageseTitle},  {"ja", &japaneseTitle}};
    for (const auto& [lang, picture] : titles)
        if (code == lang) sprite->sprite = *picture;
}

KV_REGISTER_COMPONENT(SettingPanelController)
KV_REGISTER_COMPONENT(LanguagePanel)
KV_REGISTER_COMPONENT(LanguageButton)
KV_REGISTER_COMPONENT(TitleLanguageController)
