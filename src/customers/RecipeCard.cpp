/*
 * Fills the card from the recipe behind a wish picture, then lets it remove itself. show() finds
 * the recipe and the table of ingredient looks, redraws the dish, lays the ingredients out in the
 * row and starts the timer. The lookups it cannot do without come before the first change, so a
 * false result leaves the card untouched, with no timer running.
 */
#include "customers/RecipeCard.h"

#include <algorithm>

#include "core/IngredientLooks.h"
#include "core/ProductManager.h"
#include "core/RecipePicture.h"

KV_REGISTER_COMPONENT(RecipeCard)

void RecipeCard::bindFields(kv::FieldBinder<RecipeCard>& b) {
    b.field("stepWidth", &RecipeCard::stepWidth)
        .field("stepSize", &RecipeCard::stepSize)
        .field("showSeconds", &RecipeCard::showSeconds)
        .field("sortingLayer", &RecipeCard::sortingLayer)
        .field("sortingOrder", &RecipeCard::sortingOrder);
}

namespace {

// Tries the object itself, then its children depth first, and returns the first match; null when
// there is none.
const RecipePicture* recipeOf(const kv::GameObject* picture) {
    if (!picture) return nullptr;
    if (const auto* r = picture->getComponent<RecipePicture>()) return r;
    for (int i = 0; i < picture->transform.childCount(); ++i)
        if (const auto* r = recipeOf(picture->transform.child(i))) return r;
    return nullptr;
}

}  // namespace

bool RecipeCard::show(kv::ObjectRef wishPicture) {
    const RecipePicture* wish = recipeOf(wishPicture.get());
    kv::GameObject* dish = transform().find("Dish");
    kv::GameObject* row = transform().find("Row");
    if (!wish || !dish || !row) return false;
    const auto* recipe = wish->product ? wish->product->getComponent<ProductManager>() : nullptr;
    const auto* table = wish->ingredients ? wish->ingredients->getComponent<IngredientLooks>() : nullptr;
    if (!recipe || !table) return false;

    if (auto* picture = dish->getComponent<RecipePicture>()) {
        picture->product = wish->product;
        picture->ingredients = wish->ingredients;
        picture->build();
    }
    // The ingredients' crates left to right in stacking order, the row ending next to the dish.
    const int count = std::min<int>(recipe->totalIngredients, static_cast<int>(recipe->ingredientsIDs.size()));
    for (int i = 0; i < count; ++i) {
        const int r = table->rowOf(recipe->ingredientsIDs[i]);
        // An ingredient without a row in the table is skipped but keeps its place, leaving a gap.
        if (r < 0) continue;
        // The icon list may be shorter than the table; rows past its end use the plain look and
        // its own size.
        const bool icon = r < static_cast<int>(table->icons.size());
        const kv::Vec2 s = icon ? stepSize : table->sizes[r];
        // The smaller ratio keeps the proportions: in a 0.42 by 0.34 box, a 0.84 by 0.34 look gets
        // 0.5 and is drawn 0.42 by 0.17.
        const float fit = std::min(stepSize.x / s.x, stepSize.y / s.y);
        kv::ObjectRef step = kv::World::current().create("Step" + std::to_string(i), row->ref());
        // The last ingredient sits at the row's origin: three at width 0.5 stand at -1, -0.5 and
        // 0.
        step->transform.setLocalPosition({(i - count + 1) * stepWidth, 0, 0});
        auto& look = step->addComponent<kv::Renderer>();
        look.look = icon ? table->icons[r] : table->looks[r];
        look.size = {s.x * fit, s.y * fit, 1};
        look.sortingLayer = sortingLayer;
        look.sortingOrder = sortingOrder;
    }
    startRoutine(goAfterAWhile());
    return true;
}

kv::Routine RecipeCard::goAfterAWhile() {
    co_await kv::WaitForSeconds{showSeconds};
    kv::destroy(objectRef());
}
