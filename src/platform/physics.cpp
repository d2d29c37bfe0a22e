#include "physics.h"

#include <algorithm>
#include <cmath>

#include "collider_index.h"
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
    b.field("center", &BoxCollider::center_).field("size", &BoxCollider::size_);
}

void BoxCollider::setCenter(const Vec3& c) {
    center_ = c;
    world().colliderIndex().changed(this);
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    world().colliderIndex().changed(this);
}

void BoxCollider::onFieldWritten() { world().colliderIndex().changed(this); }

void BoxCollider::onEnable() {
    boxVersion_ = 0;  // it may have moved while it was not listed
    world().colliderIndex().add(this);
}
void BoxCollider::onDisable() { world().colliderIndex().remove(this); }

void BoxCollider::refreshWorldBox(uint64_t version) const {
    boxVersion_ = version;
    boxCenterField_ = center_;
    boxSizeField_ = size_;

    const Transform& t = transform();
    Mat3 rot = t.worldRotation();
    Vec3 scale = t.lossyScale().scaled(size_);
    box_.center = t.transformPoint(center_);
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



namespace {
// A ray with what the slab tests need, worked out once per ray.
struct RayParts {
    float o[3], d[3], inv[3];
    bool flat[3];  // parallel to that axis
    explicit RayParts(const Vec3& origin, const Vec3& dir) {
        const float oo[3] = {origin.x, origin.y, origin.z}, dd[3] = {dir.x, dir.y, dir.z};
        for (int i = 0; i < 3; ++i) {
            o[i] = oo[i];
            d[i] = dd[i];
            flat[i] = std::fabs(dd[i]) < 1e-12f;
            inv[i] = flat[i] ? 0.f : 1.f / dd[i];
        }
    }
};

// Slab test against an axis-aligned box given by its bounds; the entry distance in `t`.
// The ray starts at 0, so a ray starting inside the box hits it at distance 0. Written out per
// axis: it is the inner loop of every raycast, and camera rays are parallel to two of the axes.
inline bool slabAxis(const RayParts& r, int i, float lo, float hi, float& tmin, float& tmax) {
    if (r.flat[i]) return r.o[i] >= lo && r.o[i] <= hi;
    float t1 = (lo - r.o[i]) * r.inv[i], t2 = (hi - r.o[i]) * r.inv[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) tmin = t1;
    if (t2 < tmax) tmax = t2;
    return tmin <= tmax;
}

inline bool slabs(const RayParts& r, const float lo[3], const float hi[3], float limit, float& t) {
    float tmin = 0, tmax = limit;
    if (!slabAxis(r, 0, lo[0], hi[0], tmin, tmax) || !slabAxis(r, 1, lo[1], hi[1], tmin, tmax) ||
        !slabAxis(r, 2, lo[2], hi[2], tmin, tmax))
        return false;
    t = tmin;
    return true;
}

// Distance along the ray to a box, if it is hit before `limit`.
bool hitBox(const BoxCollider::WorldBox& b, const Ray& ray, const RayParts& parts, float limit, float& distance) {
    const float lo[3] = {b.lo.x, b.lo.y, b.lo.z}, hi[3] = {b.hi.x, b.hi.y, b.hi.z};
    if (!slabs(parts, lo, hi, limit, distance)) return false;
    if (!b.turned) return true;
    // A turned box: the bounds were hit, now the box itself, in its own axes, where it is
    // axis-aligned. The direction is turned but not rescaled, so distances stay in world units.
    RayParts local(b.toLocal * (ray.origin - b.center), b.toLocal * ray.direction);
    const float bl[3] = {-b.half.x, -b.half.y, -b.half.z}, bh[3] = {b.half.x, b.half.y, b.half.z};
    return slabs(local, bl, bh, limit, distance);
}

}  // namespace

bool BoxCollider::raycast(const Ray& ray, float& distance) const {
    return hitBox(worldBox(), ray, RayParts(ray.origin, ray.direction), 1e30f, distance);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    World& w = World::current();
    ColliderIndex& index = w.colliderIndex();
    index.sync(w);
    RayParts parts(ray.origin, ray.direction);
    bool found = false;
    float best = maxDistance;
    index.forEachCandidate(ray.origin, parts.flat[0] && parts.flat[1], [&](const ColliderIndex::Entry& b) {
        float d;
        if (!slabs(parts, b.lo, b.hi, best, d)) return;
        // The bounds are hit: now the collider itself, with its layer and switches as they are now.
        const BoxCollider* c = b.collider;
        const GameObject& g = c->gameObject();
        if (g.layer == kIgnoreRaycastLayer || !c->isActiveAndEnabled()) return;
        if (hitBox(c->worldBox(), ray, parts, best, d) && d < best) {
            best = d;
            found = true;
            hit.object = g.ref();
            hit.distance = d;
            hit.point = ray.origin + ray.direction * d;
        }
    });
    return found;
}

namespace {
// The distance from a point to a box, each on the screen (0 inside).
float distanceToBox(Vec2 p, Vec2 lo, Vec2 hi) {
    const float dx = std::max({lo.x - p.x, 0.f, p.x - hi.x}), dy = std::max({lo.y - p.y, 0.f, p.y - hi.y});
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

bool Physics::pressPick(const Camera& camera, const Vec3& screen, bool finger, Ray& ray, RaycastHit& hit) {
    ray = camera.screenPointToRay(screen);
    if (raycast(ray, hit)) return true;
    if (!finger) return false;
    World& w = World::current();
    const Vec2 at{screen.x, screen.y};
    bool found = false;
    float nearest = 0;
    // Every entry: a grown box reaches past the cells its own bounds are filed in.
    w.colliderIndex().forEachCandidate(ray.origin, false, [&](const ColliderIndex::Entry& e) {
        const BoxCollider* c = e.collider;
        const GameObject& g = c->gameObject();
        if (e.hi[2] < ray.origin.z || g.layer == kIgnoreRaycastLayer || !c->isActiveAndEnabled()) return;
        const Vec3 a = camera.worldToScreenPoint({e.lo[0], e.lo[1], e.lo[2]});
        const Vec3 b = camera.worldToScreenPoint({e.hi[0], e.hi[1], e.hi[2]});
        const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        const float growX = std::max(0.f, kMinTouchSize - (hi.x - lo.x)) / 2;
        const float growY = std::max(0.f, kMinTouchSize - (hi.y - lo.y)) / 2;
        if (at.x < lo.x - growX || at.x > hi.x + growX || at.y < lo.y - growY || at.y > hi.y + growY) return;
        const float d = distanceToBox(at, lo, hi);
        if (found && d >= nearest) return;
        found = true;
        nearest = d;
        hit.object = g.ref();
        hit.distance = std::max(0.f, e.lo[2] - ray.origin.z);
        hit.point = ray.origin + ray.direction * hit.distance;
    });
    return found;
}

}  // namespace kv
