// The kitchen equipment in play: every item of the equipment screen, at the level bought, cuts the
// time of its kind of station in every kitchen that has one, as the table of
// fragments/equipment_effects.json says, and nothing else; the table itself names only number
// fields of registered classes.
#include <gtest/gtest.h>

#include "kitchen_level_fixture.h"

#include "core/StoreKeys.h"
#include "kitchen/EquipmentEffects.h"
#include "platform/json.h"

namespace {

class EquipmentInPlay : public KitchenLevel {
protected:
    // Every station of the item's class in the scene: its time field.
    std::vector<float> timesOf(int item) {
        const EquipmentEffects* table = EquipmentEffects::inScene();
        std::vector<float> out;
        if (!table) return out;
        for (kv::GameObject* g : world.sceneObjects())
            if (kv::Component* c = g->getComponent(table->stations[static_cast<size_t>(item)]))
                out.push_back(c->classInfo().field(table->timeFields[static_cast<size_t>(item)])->save(c).get<float>());
        return out;
    }
};

TEST_F(EquipmentInPlay, TheTableNamesANumberFieldOfAStationClassForEveryItem) {
    play("ThemeBakery", 4, 30);
    const EquipmentEffects* table = EquipmentEffects::inScene();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->problems(), std::vector<std::string>{});
    EXPECT_EQ(table->stations.size(), 8u);  // one per bar of the equipment screen
}

// Each item at level 2 against a fresh store, in each kitchen: the stations of its class work
// 2 × the table's share faster, every other item's stations keep their times.
TEST_F(EquipmentInPlay, ABoughtLevelShortensItsStationsInEveryKitchen) {
    struct Kitchen {
        const char* scene;
        int theme;
    };
    for (const Kitchen& k : {Kitchen{"ThemeRestaurent", 1}, Kitchen{"ThemeSeaBeach", 2}, Kitchen{"ThemeHome", 3},
                             Kitchen{"ThemeBakery", 4}}) {
        SCOPED_TRACE(k.scene);
        play(k.scene, k.theme, 30);
        const size_t items = EquipmentEffects::inScene()->stations.size();
        for (size_t i = 0; i < items; ++i) kv::Store::setInt(StoreKeys::itemProgress(static_cast<int>(i)), 0);
        play(k.scene, k.theme, 30);
        frames(1);
        std::vector<std::vector<float>> plain;
        for (size_t i = 0; i < items; ++i) plain.push_back(timesOf(static_cast<int>(i)));
        int kindsHere = 0;
        for (size_t item = 0; item < items; ++item) {
            SCOPED_TRACE("item " + std::to_string(item));
            for (size_t i = 0; i < items; ++i) kv::Store::setInt(StoreKeys::itemProgress(static_cast<int>(i)), i == item ? 2 : 0);
            play(k.scene, k.theme, 30);
            frames(1);
            const float share = EquipmentEffects::inScene()->cut(static_cast<int>(item), 2);
            EXPECT_GT(share, 0.2f);
            for (size_t other = 0; other < items; ++other) {
                const std::vector<float> now = timesOf(static_cast<int>(other));
                ASSERT_EQ(now.size(), plain[other].size());
                for (size_t s = 0; s < now.size(); ++s)
                    EXPECT_NEAR(now[s], plain[other][s] * (other == item ? 1 - share : 1), 1e-4f) << "item " << other;
            }
            kindsHere += !plain[item].empty();
        }
        EXPECT_GE(kindsHere, 2) << "every kitchen has stations that two items speed up";
    }
}

}  // namespace
