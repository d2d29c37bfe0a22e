#include "kitchen/KitchenPlayer.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace kv {

bool screenPointOfWorld(const Vec3& world, Vec2& out) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

bool screenPointOfWidget(World& world, const std::string& objectName, Vec2& out) {
    GameObject* g = world.find(objectName);
    Rect r;
    if (!g || !uiScreenRect(*g, r)) return false;
    out = r.centre();
    return true;
}

}  // namespace kv
