// A kitchen's ingredients as they lie in a finished dish: per ingredient id the look and the size
// of its layer. One table per kitchen, kept with the product templates; a dish's picture is drawn
// from it layer by layer (RecipePicture), so a wish shows what goes into the dish.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

class IngredientLooks : public kv::Component {
    KV_COMPONENT(IngredientLooks)
public:
    std::vector<int> ids;             // ingredient ids (factoryID)
    std::vector<std::string> looks;   // the look of each id's layer, same order
    std::vector<kv::Vec2> sizes;      // the layer's width and height, same order
    std::vector<std::string> icons;   // what the player presses for each id (its crate), same order
    // How far each layer sinks into the one below, as a fraction of the thinner of the two: a
    // patty lies in its bun, a lemon slice on its fish.
    float overlap = 0;

    static void bindFields(kv::FieldBinder<IngredientLooks>& b) {
        b.field("ids", &IngredientLooks::ids)
            .field("looks", &IngredientLooks::looks)
            .field("sizes", &IngredientLooks::sizes)
            .field("icons", &IngredientLooks::icons)
            .field("overlap", &IngredientLooks::overlap);
    }

    // The row of ingredient id `id`; -1 when the table has none.
    int rowOf(int id) const {
        for (size_t i = 0; i < ids.size() && i < looks.size() && i < sizes.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    }
};
