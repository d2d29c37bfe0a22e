// The pause panel the level's pause button opens: it holds the game nearly still, carries the
// sound switch, and every way out of it (resume, home, replay, level page) restores the time scale.
#pragma once
#include <string>

#include "platform/engine.h"

class PausePanelController : public kv::Component {
    KV_COMPONENT(PausePanelController)
public:
    kv::ObjectRef BlackShadow;
    std::string soundOn, soundOff;  // sprite names of the sound button
    kv::ObjectRef soundButton;      // carries the sound sprite
    // The six HUD objects, shown again on resume.
    kv::ObjectRef Scorepanel, vicocom, pause, addational, Glass, Cup;

    static constexpr float kPausedTimeScale = 0.00001f;

    static void bindFields(kv::FieldBinder<PausePanelController>& b);

    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    void OnResumeClicked();
    void OnHomeClicked();
    void OnReplayClicked();
    void Levelpage();
    void OnSoundButtonClicked();

private:
    void closePanel();
    void updateSoundSprite();
};
