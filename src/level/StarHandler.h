// The row of three stars on the win panel: the stars of the run pop in, each by the scale tween
// its star object carries (disabled until then).
#pragma once
#include "platform/engine.h"

class StarHandler : public kv::Component {
    KV_COMPONENT(StarHandler)
public:
    int _thisCount = 0;  // stars shown

    static void bindFields(kv::FieldBinder<StarHandler>& b);

    // Called by the level driver with the stars of the run.
    void SetStarHere(int _count);
    // Shows the stored count again.
    void SetStarNow();
};
