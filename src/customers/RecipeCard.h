// The recipe card: the first time a plate dish is wished for, a card beside the customer shows
// what to press for it in a row, bottom layer first (the crates of its ingredients), next to the
// finished dish, for a few seconds. It takes no touch and holds nothing up.
#pragma once
#include <string>

#include "platform/engine.h"

class RecipeCard : public kv::Component {
    KV_COMPONENT(RecipeCard)
public:
    float stepWidth = 0.5f;       // room per ingredient in the row (scene value)
    kv::Vec2 stepSize{0.42f, 0.34f};  // the box each ingredient is fitted into (scene value)
    float showSeconds = 5;        // how long the card stays (scene value)
    std::string sortingLayer = "Effects";  // of the ingredients in the row (scene value)
    int sortingOrder = 0;

    static void bindFields(kv::FieldBinder<RecipeCard>& b);

    // Shows the dish of a wish picture (a template carrying a RecipePicture on it or its child).
    // False when the picture is not drawn from a recipe.
    bool show(kv::ObjectRef wishPicture);

private:
    kv::Routine goAfterAWhile();
};
