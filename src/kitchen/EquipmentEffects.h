// What the kitchen equipment bought on the equipment screen does in play. Each item, by its level
// (0 to 3, stored as "Item_<id>_progress"), cuts the work time of one kind of station in every
// kitchen that has such stations. The table is a scene value, the fragment
// fragments/equipment_effects.json that every play scene and the equipment screen include: per
// item id, the station's class, that class's field of seconds, the share of the time one level
// cuts, and the stations as the details panel names them (keys of the string tables).
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_table.h"

class EquipmentEffects : public kv::Component {
    KV_COMPONENT(EquipmentEffects)
public:
    std::vector<std::string> stations;      // per item id: the class of the stations it speeds up
    std::vector<std::string> timeFields;    // per item id: that class's field of seconds
    std::vector<float> cutPerLevel;         // per item id: share of the time one level cuts
    std::vector<kv::TextKey> stationWords;  // per item id: the stations in words ("Fish pans")

    static void bindFields(kv::FieldBinder<EquipmentEffects>& b);

    // In a play scene, before the first frame (after every station's own set-up): every station
    // of an item bought shortens its time.
    void start() override;

    // The share of its stations' time item `id` cuts at `level` (0 when the table has no entry).
    float cut(int id, int level) const;
    // The effect in words for the details panel, in the player's language, e.g. "Fish pans work
    // 12 % faster a level (now 12 %, next 24 %)." Empty for an item the table does not name.
    kv::LocalText describe(int id, int level, int maxLevel) const;
    // What is wrong with the table: entries whose class is not a registered component or whose
    // field is not a number field of it (empty when every entry can work).
    std::vector<std::string> problems() const;
    // The table of the scene, or null.
    static const EquipmentEffects* inScene();
};
