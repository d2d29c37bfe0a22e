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
    // Of the enabled cameras on objects tagged "MainCamera", the first in scene order.
    Camera* best = nullptr;
    for (Camera* c : World::current().cameras()) {
        const GameObject& g = c->gameObject();
        if (!c->isActiveAndEnabled() || !g.compareTag("MainCamera")) continue;
        if (!best || g.creationOrder() < best->gameObject().creationOrder()) best = c;
    }
    return best;
}

void Camera::onEnable() { world().registerCamera(this); }
void Camera::onDisable() { world().unregisterCamera(this); }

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

void BoxCollider::onEnable() {
    boxVersion_ = 0;  // it may have moved while it was not listed
    world().registerCollider(this);
}
void BoxCollider::onDisable() { world().unregisterCollider(this); }

void BoxCollider::refreshWorldBox(uint64_t version) const {
    boxVersion_ = version;
    boxCenterField_ = center;
    boxSizeField_ = size;

    const Transform& t = transform();
    Mat3 rot = t.worldRotation();
    Vec3 scale = t.lossyScale().scaled(size);
    box_.center = t.transformPoint(center);
    box_.toLocal = rot.transposed();
    box_.half = {std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f, std::fabs(scale.z) * 0.5f};
    box_.turned = false;
    Vec3 extent;  // half extents of the world-axis bounds
    float h[3] = {box_.half.x, box_.half.y, box_.half.z};
    float e[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float m = rot.m[i][j];
            if (i != j && m != 0) box_.turned = true;
            e[i] += std::fabs(m) * h[j];
        }
    extent = {e[0], e[1], e[2]};
    box_.lo = box_.center - extent;
    box_.hi = box_.center + extent;
}

const BoxCollider::WorldBox& BoxCollider::worldBox() const {
    uint64_t version = transform().chainVersion();
    if (version != boxVersion_ || center != boxCenterField_ || size != boxSizeField_) refreshWorldBox(version);
    return box_;
}

const BoxCollider::WorldBox& BoxCollider::cachedBox() const {
    if (boxVersion_ == 0 || center != boxCenterField_ || size != boxSizeField_) return worldBox();
    return box_;
}

namespace {
// Slab test of a ray against an axis-aligned box given by its bounds; the entry distance in `t`.
// The ray starts at 0, so a ray starting inside the box hits it at distance 0.
bool slabs(const float o[3], const float d[3], const float lo[3], const float hi[3], float limit, float& t) {
    float tmin = 0, tmax = limit;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float t1 = (lo[i] - o[i]) * inv, t2 = (hi[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    t = tmin;
    return true;
}

// Distance along the ray to a box whose world box is up to date, if it is hit before `limit`.
bool hitBox(const BoxCollider::WorldBox& b, const Ray& ray, float limit, float& distance) {
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
    if (!slabs(o, d, lo, hi, limit, distance)) return false;
    if (!b.turned) return true;
    // A turned box: the bounds were hit, now the box itself, in its own axes, where it is
    // axis-aligned. The direction is turned but not rescaled, so distances stay in world units.
    Vec3 lo3 = b.toLocal * (ray.origin - b.center), ld = b.toLocal * ray.direction;
    const float lo2[3] = {lo3.x, lo3.y, lo3.z}, ld2[3] = {ld.x, ld.y, ld.z};
    const float bl[3] = {-b.half.x, -b.half.y, -b.half.z}, bh[3] = {b.half.x, b.half.y, b.half.z};
    return slabs(lo2, ld2, bl, bh, limit, distance);
}
}  // namespace

bool BoxCollider::raycast(const Ray& ray, float& distance) const { return hitBox(worldBox(), ray, 1e30f, distance); }

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    World& w = World::current();
    // Boxes are brought up to date only when some transform changed since the last check.
    bool check = w.colliderBoxesCheckedAt != Transform::changeCount();
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* c : w.colliders()) {
        // Every listed box is checked, skipped ones too, so none is left stale for a later ray.
        const BoxCollider::WorldBox& box = check ? c->worldBox() : c->cachedBox();
        const GameObject& g = c->gameObject();
        if (g.layer == kIgnoreRaycastLayer || !c->isActiveAndEnabled()) continue;
        float d;
        if (hitBox(box, ray, best, d) && d < best) {
            best = d;
            found = true;
            hit.object = g.ref();
            hit.distance = d;
            hit.point = ray.origin + ray.direction * d;
        }
    }
    if (check) w.colliderBoxesCheckedAt = Transform::changeCount();
    return found;
}

}  // namespace kv
