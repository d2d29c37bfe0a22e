// The tutorial as the kitchen, the customers and the model players see it: whether the level is
// a first-time tutorial, and the pointing hand a piece reports its finished steps to. The hand
// (tutorial/HelpHandController) implements it; a piece reaches it through the hand object it holds.
#pragma once
#include <string>

#include "platform/engine.h"

class TutorialHand {
public:
    // Set by the level driver while the current level is a first-time tutorial.
    static inline kv::PerWorld<bool> isThisTutorial{false};
    // Set while a station's first-time hint holds the level: the hand shows the station's gesture,
    // no customer comes and the level clock stands still until the player has done it.
    static inline kv::PerWorld<bool> hintHoldsLevel{false};

    // Where the hand points now, for a player who follows it.
    struct Pointing {
        std::string dish;  // the running tutorial's dish key; empty: the hand shows no dish
        int step = 0;      // counted from 1
        kv::Vec3 from, to; // the hand's loop, UI coordinates
        bool shown = false;
    };

    virtual ~TutorialHand() = default;
    virtual Pointing pointing() const = 0;
    // The hand's picture on or off.
    virtual void setSpriteShown(bool shown) = 0;
    // Counts the step and shows the next one.
    virtual void advance() = 0;

    // The kitchen side of the tutorial protocol, for any piece that holds the hand object.
    // A finished step while a tutorial runs: show the hand, count the step, show the next one.
    static void stepDone(kv::ObjectRef hand);
    // A piece placed on a serving plate: counts as a step whenever the hand exists, and leaves
    // the hand's picture as it is.
    static void plateStepDone(kv::ObjectRef hand);
    // The player now waits for a machine: hide the hand until the next finished step.
    static void hideWhileWaiting(kv::ObjectRef hand);
    // The hand's picture off, tutorial or not (a station taking over the player's attention), but
    // not while a first-time hint holds the level.
    static void hide(kv::ObjectRef hand);
};
