// Start-up and leaving the app: the splash (LevelLoad) waits 3 s and opens the age gate on a first
// launch, else the main menu; Openscript shows the app-open advertisement when the player comes
// back to the game, except right after the game itself sent them away (store page, share sheet,
// an advert), which clears LevelLoad.appInBackground first.
#pragma once
#include <string>

#include "core/AppForeground.h"
#include "platform/engine.h"

class LevelLoad : public kv::Component {
    KV_COMPONENT(LevelLoad)
public:
    static inline kv::PerWorld<bool>& appInBackground = AppForeground::appInBackground;  // the scenes' name for it
    std::string LevelName;        // kept for the scene data; the successors are fixed
    static constexpr float kSplashSeconds = 3;
    static void bindFields(kv::FieldBinder<LevelLoad>& b);

    void start() override;
    kv::Routine LoadLevel();   // to "MainScene"
    kv::Routine LoadLevel1();  // to "Agescene"
};

class Openscript : public kv::Component {
    KV_COMPONENT(Openscript)
public:
    static inline kv::PerWorld<bool>& flag = AppForeground::firstAdDue;  // the scenes' name for it
    static kv::PerWorld<kv::CompRef<Openscript>> _instance;  // one handler for the whole run
    static void bindFields(kv::FieldBinder<Openscript>& b);

    void awake() override;
    void onApplicationPause(bool paused) override;
};
