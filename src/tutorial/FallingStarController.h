// The congratulation rain after a theme's last level: small pictures fall without end, and a
// congratulation picture with a Home button shows after 4 s.
#pragma once
#include <vector>

#include "platform/engine.h"

class FallingStarController : public kv::Component {
    KV_COMPONENT(FallingStarController)
public:
    kv::ObjectRef CongoSprite;             // the congratulation picture
    std::vector<kv::ObjectRef> itemList;   // picture templates (UI sprites) that fall; 15 are drawn from

    static constexpr int kDrawnItems = 15;
    static constexpr float kCongratulationDelay = 4;
    static constexpr float kItemLifetime = 4;
    static constexpr int kItemDepth = 12;

    static void bindFields(kv::FieldBinder<FallingStarController>& b);

    void start() override;

    // The two routines, started by name (scene bindings) as well as before the first frame.
    void beginCongratulations() { startRoutine(EnableCongratulations()); }
    void beginFallingStars() { startRoutine(StartFallingStar()); }
    void OnHomeClicked();

    kv::Routine EnableCongratulations();
    kv::Routine StartFallingStar();
};

// Marks the falling pictures; their motion is their own (scene data).
class fallingStarItem : public kv::Component {
    KV_COMPONENT(fallingStarItem)
public:
    static void bindFields(kv::FieldBinder<fallingStarItem>&) {}
};
