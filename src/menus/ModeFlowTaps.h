// The tap routine of the mode-flow screens ("Menu-c#", "LevelSelection-c#", "Shop-c#",
// "BuyCoinPack-c#"), written once: while taps are allowed, every frame starts a `tapManager` that
// reads the input once; a tap (the first touch ending, else the left mouse button coming up) is
// cast as a ray from the main camera into the scene's colliders, and the object hit is handed to
// the screen's own table (`answerTap`). A tap the screen answers plays its sound, grows the button
// by 10% and back (`animateButton`), waits, then loads the answer's scene or reloads this one.
//
// BackButton is the flow's back button: a press on the object named "BackButton", or the phone's
// back key, loads the scene it names.
#pragma once
#include <optional>
#include <string>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class ModeFlowTapScreen : public kv::Component {
    KV_COMPONENT(ModeFlowTapScreen)
public:
    float buttonAnimationSpeed = 9;
    bool canTap = true;
    KitchenInput::PressState hitInfo;  // the last tap's ray and what it hit

    static constexpr float kButtonGrowth = 1.1f;

    static void bindFields(kv::FieldBinder<ModeFlowTapScreen>& b);

    void update() override;

    kv::Routine tapManager();
    kv::Routine animateButton(kv::ObjectRef button);
    void playSfx(const kv::SoundClip& clip);

protected:
    // What a screen does with a tap it takes: the sound, then after `wait` seconds the scene to
    // load (empty: this scene again, which shows the new state).
    struct TapAnswer {
        kv::SoundClip sound;
        float wait = 1;
        std::string scene;
    };
    // The screen's table: its effect on the store happens here, at the tap; nothing (no sound, no
    // animation) for an object it does not answer.
    virtual std::optional<TapAnswer> answerTap(kv::GameObject& hit) = 0;
    // Whether the button animation holds further taps back while it runs (the career map's does
    // not: its level items hold them back themselves).
    virtual bool animationHoldsTaps() const { return true; }
};

class BackButton : public kv::Component {
    KV_COMPONENT(BackButton)
public:
    std::string backTo;  // the scene to load
    kv::SoundClip menuClickSfx;
    KitchenInput::PressState hitInfo;

    static constexpr float kDelay = 0.15f;
    static constexpr float kGrowth = 0.25f;

    static void bindFields(kv::FieldBinder<BackButton>& b);

    void update() override;

    kv::Routine tapManager();
    void playSFX(const kv::SoundClip& clip);
    void makeButtonBigger(kv::GameObject& button);
};
