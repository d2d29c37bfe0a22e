// The first-time hints of a play scene's stations: each hint (a StationHint on a child of this
// object) whose station the level uses for the first time is shown once the intro is over, one
// after another. While one is shown the level is held (TutorialHand::hintHoldsLevel): no customer
// comes and the clock stands still, so the player tries the station with nobody waiting. The
// tutorial hand shows the gesture over the real station and a panel says it in words; the hint
// goes, and is remembered in the store, once the gesture has worked.
#pragma once
#include <vector>

#include "level/MainGameController.h"
#include "level/StationHint.h"
#include "platform/engine.h"
#include "tutorial/HelpHandController.h"

class StationHints : public kv::Component {
    KV_COMPONENT(StationHints)
public:
    kv::CompRef<MainGameController> levelDriver;
    kv::CompRef<HelpHandController> hand;
    kv::ObjectRef panel;  // shown with a hint
    kv::ObjectRef label;  // the hint's words (a UILabel, inside the panel)
    std::vector<kv::ObjectRef> due;  // the hints still to show in this level, in order
    kv::ObjectRef showing;           // the hint on screen

    static void bindFields(kv::FieldBinder<StationHints>& b);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void showNext();
    void finish(StationHint& hint);
    kv::Vec3 handPointAt(kv::ObjectRef target) const;
};
