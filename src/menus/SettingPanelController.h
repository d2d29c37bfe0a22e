// The settings panel of the main menu (the sound switch, the language panel, the maker's other
// games), the language panel, and the title picture that follows the stored language.
#pragma once
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class SettingPanelController : public kv::Component {
    KV_COMPONENT(SettingPanelController)
public:
    bool soundOn = true;
    kv::ObjectRef Sound, SoundOff;  // the on and off icons, found by these names
    kv::ObjectRef languagePanel;
    int status = 0;  // 1 while the language panel is marked open
    std::string moreGamesUrl;
    static void bindFields(kv::FieldBinder<SettingPanelController>& b);

    void awake() override;
    void onEnable() override;
    void update() override { ChangeSprite(); }
    void onDisable() override;

    void ChangeSprite();
    void OnSoundButtonClicked();
    void OnLanguageButtonClicked();
    void OnMOreGamesBUttonClicked();
    void OnCrossClicked();
};

// Hides the settings text while it is shown and marks the language the game shows; a language
// button stores its code, every text changes to it at once, and 1.5 s later the panel closes.
class LanguagePanel : public kv::Component {
    KV_COMPONENT(LanguagePanel)
public:
    kv::ObjectRef SettingPanelText;
    static constexpr float kCloseDelay = 1.5f;
    static void bindFields(kv::FieldBinder<LanguagePanel>& b);

    void onEnable() override;
    // However the panel goes (its own delay or the settings' Close), the settings come back.
    void onDisable() override { OnDesable(); }
    void OnLanguageChosen();  // bound to every language button; the code is on the button
    kv::Routine HidePanel();
    void OnDesable();
    void ResetPanel() {}

private:
    void markCurrent();
};

// The language code a language button stands for. The button of the language shown wears
// `chosenSprite` and shows its `mark` (a tick); the others wear `sprite`.
class LanguageButton : public kv::Component {
    KV_COMPONENT(LanguageButton)
public:
    std::string code;
    kv::ObjectRef mark;
    std::string sprite = "button", chosenSprite = "buttonGreen";
    static void bindFields(kv::FieldBinder<LanguageButton>& b);

    void showChosen(bool chosen);
};

class TitleLanguageController : public kv::Component {
    KV_COMPONENT(TitleLanguageController)
public:
    kv::CompRef<kv::UISprite> titleSprite;
    std::string englishTitle, chineseTitle, koreanTitle, spanishTitle, franceTitle, purtageseTitle, japaneseTitle;
    static void bindFields(kv::FieldBinder<TitleLanguageController>& b);

    void start() override { UpdateTitle(); }
    void onEnable() override { UpdateTitle(); }
    void UpdateTitle();
};
