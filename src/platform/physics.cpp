#include "physics.h"

#include <cmath>

#include "world.h"

namespace kv {

KV_REGISTER_COMPONENT(Camera)
KV_REGISTER_COMPONENT(BoxCollider)

void Camera::bindFields(FieldBinder<Camera>& b) {
    b.field("orthographicSize", &Camera::orthographicSize)
        .field("aspect", &Camera::aspect)
        .field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
    for (GameObject* g : World::current().findAllWithTag("MainCamera"))
        if (Camera* c = g->getComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const {
    Vec3 p = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect;
    return {p.x + (s.x / InputState::kScreenWidth * 2 - 1) * halfW,
            p.y + (s.y / InputState::kScreenHeight * 2 - 1) * halfH, p.z + s.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& w) const {
    Vec3 p = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect;
    return {((w.x - p.x) / halfW + 1) * 0.5f * InputState::kScreenWidth,
            ((w.y - p.y) / halfH + 1) * 0.5f * InputState::kScreenHeight, w.z - p.z};
}

Ray Camera::screenPointToRay(const Vec3& s) const { return {screenToWorldPoint({s.x, s.y, 0}), {0, 0, 1}}; }

void BoxCollider::bindFields(FieldBinder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

void BoxCollider::onEnable() { world().registerCollider(this); }
void BoxCollider::onDisable() { world().unregisterCollider(this); }

bool BoxCollider::raycast(const Ray& ray, float& distance) const {
    // Into the box's local space, where it is axis-aligned; distances are kept in world units
    // by not normalising the transformed direction.
    const Transform& t = transform();
    Mat3 rot = t.worldRotation();
    Mat3 inv = rot.transposed();
    Vec3 scale = t.lossyScale().scaled(size);
    Vec3 c = t.transformPoint(center);
    Vec3 o = inv * (ray.origin - c);
    Vec3 d = inv * ray.direction;
    float half[3] = {std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f, std::fabs(scale.z) * 0.5f};
    float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
    float tmin = 0, tmax = 1e30f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < -half[i] || oo[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - oo[i]) / dd[i], t2 = (half[i] - oo[i]) / dd[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* c : World::current().colliders()) {
        const GameObject& g = c->gameObject();
        if (g.layer == kIgnoreRaycastLayer || !c->isActiveAndEnabled()) continue;
        float d;
        if (c->raycast(ray, d) && d < best) {
            best = d;
            found = true;
            hit.object = g.ref();
            hit.distance = d;
            hit.point = ray.origin + ray.direction * d;
        }
    }
    return found;
}

}  // namespace kv
