#include "tutorial/FallingStarController.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/ThemeUnlock.h"
#include "platform/ui.h"

void FallingStarController::bindFields(kv::FieldBinder<FallingStarController>& b) {
    b.field("CongoSprite", &FallingStarController::CongoSprite).field("itemList", &FallingStarController::itemList);
    b.method("EnableCongratulations", &FallingStarController::beginCongratulations)
        .method("StartFallingStar", &FallingStarController::beginFallingStars)
        .method("OnHomeClicked", &FallingStarController::OnHomeClicked);
}

void FallingStarController::start() {
    if (CongoSprite) CongoSprite->setActive(false);
    if (Globals::currentLavel != Globals::maxAllowedLevel) return;
    startRoutine(EnableCongratulations());
    startRoutine(StartFallingStar());
}

kv::Routine FallingStarController::EnableCongratulations() {
    co_await kv::WaitForSeconds{kCongratulationDelay};
    if (CongoSprite) CongoSprite->setActive(true);
}

namespace {
// The pictures of a falling item: on the item or on the children that carry its motion.
std::vector<kv::UISprite*> pictures(const kv::GameObject& item) {
    std::vector<kv::UISprite*> out = item.getComponents<kv::UISprite>();
    for (int i = 0; i < item.transform.childCount(); ++i)
        for (kv::UISprite* s : pictures(*item.transform.child(i))) out.push_back(s);
    return out;
}
}  // namespace

// Runs until the scene is left: one picture after another, each gone after a few seconds.
kv::Routine FallingStarController::StartFallingStar() {
    const int choices = std::min(kDrawnItems, static_cast<int>(itemList.size()));
    while (choices > 0) {
        co_await kv::WaitForSeconds{kv::Random::range(0.1f, 0.4f)};
        kv::ObjectRef item = kv::instantiate(itemList[kv::Random::range(0, choices)],
                                             {kv::Random::range(-1.5f, 1.5f), 1.2f, 0});
        if (!item) continue;
        item->transform.setParent(objectRef());
        item->transform.setLocalScale(kv::Vec3::one());
        item->layer = kv::Physics::kIgnoreRaycastLayer;
        for (kv::UISprite* picture : pictures(*item.get())) picture->depth = kItemDepth;
        kv::destroy(item, kItemLifetime);
    }
}

// A way out of the won last level like the win panel's own: the next theme opens on it too.
void FallingStarController::OnHomeClicked() {
    ThemeUnlock::afterWonLevel();
    kv::Scenes::load("MainScene");
}

KV_REGISTER_COMPONENT(FallingStarController)
KV_REGISTER_COMPONENT(fallingStarItem)
