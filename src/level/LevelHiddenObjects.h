// One row of a kitchen's level table: the kitchen objects levels firstLevel to lastLevel do not
// use yet. Each kitchen fragment holds its rows as objects with this component; the level driver
// hides the objects of every row that covers the level at set-up. Levels no row covers hide nothing.
#pragma once
#include <vector>

#include "platform/engine.h"

class LevelHiddenObjects : public kv::Component {
    KV_COMPONENT(LevelHiddenObjects)
public:
    int firstLevel = 0, lastLevel = 0;  // levels of the theme, inclusive
    std::vector<kv::ObjectRef> objects;

    static void bindFields(kv::FieldBinder<LevelHiddenObjects>& b);
    bool covers(int level) const { return level >= firstLevel && level <= lastLevel; }
    // Hides the objects of every row in the scene that covers the level.
    static void hideForLevel(int level);
};
