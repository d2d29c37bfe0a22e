// One station's first-time hint (scene values): the products whose offer brings the station into a
// level, the gesture the tutorial hand shows for it (a press on `from`, dragged to `to`; a tap
// when both are the same object), the line of text beside it and the store key that remembers
// it was learnt. StationHints shows the hints of a level one after another.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_table.h"

class StationHint : public kv::Component {
    KV_COMPONENT(StationHint)
public:
    std::vector<int> products;          // product ids; a level offering any of them uses the station
    kv::ObjectRef from, to;             // where the gesture starts and ends
    std::vector<kv::ObjectRef> doneAt;  // stations whose use shows the gesture worked (none: `to`)
    kv::TextKey text;
    std::string storeKey;               // int flag, 1 once the player has done the gesture

    static void bindFields(kv::FieldBinder<StationHint>& b);

    // The level being played offers one of the products, and the hint has not been learnt.
    bool dueInLevel() const;
    // One of the stations is at work on what the gesture gave it (a cup in the coffee machine,
    // popcorn in the machine, a patty on a grill).
    bool gestureWorked() const;
    void remember() const;
};
