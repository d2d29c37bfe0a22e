// An ingredient dispenser: pressing it makes a piece that at once sticks to the finger.
#pragma once
#include <vector>

#include "core/HandOver.h"
#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

class IngredientsController : public kv::Component, public HeldItemLock {
    KV_COMPONENT(IngredientsController)
public:
    std::vector<kv::ObjectRef> ingredientsArray;           // ready pieces, and raw pieces of the restaurant
    std::vector<kv::ObjectRef> ingredientsArrayHomeTheme;  // raw pieces of the home kitchen
    int factoryID = 1;                                     // ingredient id of the pieces made here (1-based)
    bool needsProcess = false;                             // pieces made here are raw
    float delayTime = 1;                                   // cooldown after each piece
    bool canCreate = true;
    kv::SoundClip itemPick;
    kv::ObjectRef prod;                                    // the raw piece being made
    KitchenInput::PressState press;                        // the last press test's ray and hit

    static void bindFields(kv::FieldBinder<IngredientsController>& b);

    void awake() override;
    void update() override;

    void managePlayerDrag();
    void createIngredient();
    void createRawIngredient();
    kv::Routine reactivate();
    void playSfx(const kv::SoundClip& clip);

private:
    // Clones the template for this dispenser 1 unit toward the camera; null when there is none.
    kv::ObjectRef makePiece(const std::vector<kv::ObjectRef>& templates, const kv::Vec3& euler, bool raw);
};
