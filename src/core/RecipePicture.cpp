/*
 * Turns a product's recipe into a centred stack of child renderers. The build first clears the old
 * layers, then reads the ingredient ids from the product and their looks and sizes from the
 * kitchen's table. It stacks them in the table's own units, and only when the total size is known
 * scales the whole to the box. The layers made are remembered, both for the next build to remove
 * and for reading their looks back.
 */
#include "core/RecipePicture.h"

#include <algorithm>
#include <iostream>

#include "core/IngredientLooks.h"
#include "core/ProductManager.h"

KV_REGISTER_COMPONENT(IngredientLooks)
KV_REGISTER_COMPONENT(RecipePicture)

void RecipePicture::bindFields(kv::FieldBinder<RecipePicture>& b) {
    b.field("product", &RecipePicture::product)
        .field("ingredients", &RecipePicture::ingredients)
        .field("size", &RecipePicture::size)
        .field("sortingLayer", &RecipePicture::sortingLayer)
        .field("sortingOrder", &RecipePicture::sortingOrder);
}

namespace {

// A layer before scaling: size and bottom edge are in the table's units, measured up from the
// stack's foot at 0.
struct Layer {
    std::string look;
    kv::Vec2 size;
    float bottom = 0;
};

}  // namespace

// Without a product nothing is drawn or reported; whoever sets one later has to call build()
// itself.
void RecipePicture::awake() {
    if (product) build();
}

void RecipePicture::build() {
    // Cleared before anything is checked, so a build that fails leaves an empty picture instead of
    // the previous dish.
    for (kv::ObjectRef l : layers_) kv::destroy(l);
    layers_.clear();
    const kv::GameObject* productObject = product.get();
    const kv::GameObject* tableObject = ingredients.get();
    const auto* recipe = productObject ? productObject->getComponent<ProductManager>() : nullptr;
    const auto* table = tableObject ? tableObject->getComponent<IngredientLooks>() : nullptr;
    if (!recipe || !table) {
        std::cerr << "RecipePicture on " << gameObject().name << ": "
                  << (!recipe ? "product has no ProductManager" : "ingredients has no IngredientLooks") << "\n";
        return;
    }

    // Stack the layers bottom up, each sinking into the one below by `overlap` of the thinner of
    // the two, so a thin layer (a sauce, a slice of cheese) still shows between thick ones.
    std::vector<Layer> stack;
    float top = 0, width = 0, nextBottom = 0, below = 0;
    // The smaller count wins: a total above the list's length never reads past its end, and ids
    // beyond the total are not drawn.
    const int count = std::min<int>(recipe->totalIngredients, static_cast<int>(recipe->ingredientsIDs.size()));
    for (int i = 0; i < count; ++i) {
        const int id = recipe->ingredientsIDs[i];
        const int row = table->rowOf(id);
        if (row < 0) {
            std::cerr << "RecipePicture on " << gameObject().name << ": ingredient id " << id << " of "
                      << productObject->name << " has no row in " << tableObject->name << "\n";
            // The running heights stay as they were, so the next known ingredient rests on the
            // last one stacked, without a gap.
            continue;
        }
        const kv::Vec2 s = table->sizes[row];
        // With an overlap of 0.25, a 0.2 high layer on a 0.4 high one starts at 0.4 - 0.2 * 0.25 =
        // 0.35, and the stack's top is 0.55.
        if (!stack.empty()) nextBottom -= std::min(s.y, below) * table->overlap;
        stack.push_back({table->looks[row], s, nextBottom});
        top = std::max(top, nextBottom + s.y);
        width = std::max(width, s.x);
        nextBottom += s.y;
        below = s.y;
    }
    // Also keeps the divisions below from dividing by zero.
    if (stack.empty() || top <= 0 || width <= 0) return;

    // Fitted into the picture's box, centred, keeping the layers' proportions.
    const float scale = std::min(size.x / width, size.y / top);
    kv::World& world = kv::World::current();
    for (size_t i = 0; i < stack.size(); ++i) {
        const Layer& l = stack[i];
        kv::ObjectRef layer = world.create("Layer" + std::to_string(i), objectRef());
        // Positions are layer centres, shifted by half the stack's height. For the 0.55 high stack
        // above, 1 wide in a 0.8 by 0.8 box, the scale is 0.8 and the centres land at -0.06 and
        // 0.14, filling -0.22 to 0.22.
        layer->transform.setLocalPosition({0, (l.bottom + l.size.y / 2 - top / 2) * scale, 0});
        auto& r = layer->addComponent<kv::Renderer>();
        r.look = l.look;
        r.size = {l.size.x * scale, l.size.y * scale, 1};
        r.sortingLayer = sortingLayer;
        r.sortingOrder = sortingOrder + static_cast<int>(i);
        layers_.push_back(layer);
    }
}

// A layer whose object or renderer is gone is left out, so the list can be shorter than the stack
// drawn.
std::vector<std::string> RecipePicture::layerLooks() const {
    std::vector<std::string> looks;
    for (kv::ObjectRef l : layers_)
        if (const kv::GameObject* g = l.get())
            if (const auto* r = g->getComponent<kv::Renderer>()) looks.push_back(r->look);
    return looks;
}
