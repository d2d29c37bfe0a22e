/*
 * Applies the bought equipment levels to a kitchen by shortening the time fields of its stations,
 * and puts the same cuts into words. The item id is the index into four parallel lists, and
 * stations and fields are reached by name through the class registry. Both start and describe take
 * their share from cut, so the percentages shown follow the rule used in play. Entries that name
 * no usable field are skipped silently in start; problems is what reports them.
 */
#include "kitchen/EquipmentEffects.h"

#include <algorithm>
#include <cmath>

#include "core/StoreKeys.h"
#include "platform/json.h"

KV_REGISTER_COMPONENT(EquipmentEffects)

void EquipmentEffects::bindFields(kv::FieldBinder<EquipmentEffects>& b) {
    b.field("stations", &EquipmentEffects::stations)
        .field("timeFields", &EquipmentEffects::timeFields)
        .field("cutPerLevel", &EquipmentEffects::cutPerLevel)
        .field("stationWords", &EquipmentEffects::stationWords);
}

namespace {
constexpr int kMaxLevel = 3;

// An item without a stored level counts as level 0, and a stored value outside 0 to 3 is pulled
// into that range.
int boughtLevel(int id) { return std::clamp(kv::Store::getInt(StoreKeys::itemProgress(id), 0), 0, kMaxLevel); }

// Rounds to the nearest whole number: a share of 0.126 shows as 13, where a plain cast would give
// 12.
int percent(float share) { return static_cast<int>(std::lround(share * 100)); }
}  // namespace

float EquipmentEffects::cut(int id, int level) const {
    if (id < 0 || static_cast<size_t>(id) >= cutPerLevel.size()) return 0;
    // The cap keeps a tenth of the time, so a station's time never reaches zero: 0.4 a level at
    // level 3 would be 1.2 and becomes 0.9.
    return std::clamp(cutPerLevel[static_cast<size_t>(id)] * static_cast<float>(level), 0.f, 0.9f);
}

// A station found by its class (or a class derived from it) gets its time field times (1 - cut).
// The table names classes and fields of the registry (a test holds every entry to that).
void EquipmentEffects::start() {
    const size_t items = std::min(stations.size(), timeFields.size());
    for (size_t id = 0; id < items; ++id) {
        // With 0.12 a level at level 2 the share is 0.24, so a field of 4 seconds becomes 4 * 0.76
        // = 3.04.
        const float share = cut(static_cast<int>(id), boughtLevel(static_cast<int>(id)));
        if (share <= 0) continue;
        for (kv::GameObject* g : kv::World::current().sceneObjects()) {
            kv::Component* station = g->getComponent(stations[id]);
            if (!station) continue;
            const kv::FieldInfo* field = station->classInfo().field(timeFields[id]);
            // Reading through Json lets one path serve every field type; an unknown field gives a
            // null value, which fails the number test below.
            const kv::Json now = field ? field->save(station) : kv::Json();
            std::string err;
            if (now.is_number()) field->set(station, now.get<float>() * (1 - share), err);
        }
    }
}

kv::LocalText EquipmentEffects::describe(int id, int level, int maxLevel) const {
    // An item whose single level cuts nothing gets no text either, so the panel never announces a
    // 0 % effect.
    if (id < 0 || static_cast<size_t>(id) >= stationWords.size() || cut(id, 1) <= 0) return {};
    const std::string what = kv::text(stationWords[static_cast<size_t>(id)]);
    if (level >= maxLevel) return {{"equipment.effectFull"}, {what, std::to_string(percent(cut(id, level)))}};
    // The figures are per level, now and next: 0.1 a level at level 2 gives 10, 20 and 30. At the
    // top level the branch above leaves out the next one.
    return {{"equipment.effectPerLevel"},
            {what, std::to_string(percent(cut(id, 1))), std::to_string(percent(cut(id, level))),
             std::to_string(percent(cut(id, level + 1)))}};
}

std::vector<std::string> EquipmentEffects::problems() const {
    std::vector<std::string> out;
    if (stations.size() != timeFields.size() || stations.size() != cutPerLevel.size() || stations.size() != stationWords.size())
        out.push_back("stations, timeFields, cutPerLevel and stationWords differ in length");
    // Runs even when the lengths differ, over the ids both lists cover, so one call reports the
    // mismatch and the bad entries together.
    for (size_t id = 0; id < std::min(stations.size(), timeFields.size()); ++id) {
        const kv::ClassInfo* cls = kv::ClassRegistry::instance().find(stations[id]);
        const kv::FieldInfo* field = cls ? cls->field(timeFields[id]) : nullptr;
        if (!field || (field->type != "float" && field->type != "int"))
            out.push_back("item " + std::to_string(id) + ": " + stations[id] + "." + timeFields[id] + " is no number field");
    }
    return out;
}

const EquipmentEffects* EquipmentEffects::inScene() {
    for (kv::GameObject* g : kv::World::current().sceneObjects())
        if (const auto* e = g->getComponent<EquipmentEffects>()) return e;
    return nullptr;
}
