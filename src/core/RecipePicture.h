// A plate dish drawn from its recipe: one layer per ingredient of the product, bottom to top in
// stacking order, in the looks of its kitchen's ingredient table, fitted into `size`. The wish
// frame and the finished dish on a plate both show it, so the cheese burger visibly differs from
// the burger and a player can read a recipe from its wish.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

class RecipePicture : public kv::Component {
    KV_COMPONENT(RecipePicture)
public:
    kv::ObjectRef product;         // the product template (its ProductManager holds the recipe)
    kv::ObjectRef ingredients;     // the kitchen's IngredientLooks table
    kv::Vec3 size{0.8f, 0.8f, 1};  // the box the stack is fitted into, local units
    std::string sortingLayer = "Default";
    int sortingOrder = 0;          // of the bottom layer; each layer above draws one later

    static void bindFields(kv::FieldBinder<RecipePicture>& b);

    void awake() override;
    // Draws the layers of `product` afresh (a card shown for a dish sets its product first).
    void build();

    // The looks of the layers drawn, bottom first (the test of a wish against its recipe).
    std::vector<std::string> layerLooks() const;

private:
    std::vector<kv::ObjectRef> layers_;
};
