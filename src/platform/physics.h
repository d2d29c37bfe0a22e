// The main camera (orthographic) and rays from it into the scene's box colliders.
#pragma once
#include "fields.h"
#include "input.h"
#include "math.h"
#include "object.h"

namespace kv {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
};

struct RaycastHit {
    ObjectRef object;
    Vec3 point;
    float distance = 0;
};

// Orthographic camera looking along +z. orthographicSize is half the visible height in world units.
class Camera : public Component {
    KV_COMPONENT(Camera)
public:
    float orthographicSize = 5;
    float aspect = InputState::kScreenWidth / InputState::kScreenHeight;
    Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
    static void bindFields(FieldBinder<Camera>& b);

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();

    // Screen pixels (origin bottom left, z = distance in front of the camera) to world, and back.
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Ray screenPointToRay(const Vec3& screen) const;

    // Enabled cameras are listed by the World, so main() needs no search of the scene.
    void onEnable() override;
    void onDisable() override;
};

// An oriented box in the object's local space (centre and size scaled and turned with the object).
// Layer 2 objects are never hit by rays.
class BoxCollider : public Component {
    KV_COMPONENT(BoxCollider)
public:
    static void bindFields(FieldBinder<BoxCollider>& b);

    // Set through these (or by name), so that raycasts refile the box where it now reaches.
    const Vec3& center() const { return center_; }
    const Vec3& size() const { return size_; }
    void setCenter(const Vec3& c);
    void setSize(const Vec3& s);

    bool raycast(const Ray& ray, float& distance) const;
    Vec3 worldCenter() const { return transform().transformPoint(center_); }

    void onEnable() override;
    void onDisable() override;
    void onFieldWritten() override;

    // The box in world space, kept between raycasts while nothing it depends on changes.
    struct WorldBox {
        Vec3 center;
        Mat3 toLocal;        // world to box axes
        Vec3 half;           // half extents along the box axes
        Vec3 lo, hi;         // world-axis bounds around it
        bool turned = false; // false: the bounds are the box itself
    };
    // Up to date: checked against this object's and its ancestors' transforms and its own fields.
    const WorldBox& worldBox() const {
        const uint64_t version = transform().chainVersion();
        if (version != boxVersion_ || center_ != boxCenterField_ || size_ != boxSizeField_) refreshWorldBox(version);
        return box_;
    }

    static constexpr uint32_t kNoIndexSlot = ~0u;

private:
    friend class ColliderIndex;
    void refreshWorldBox(uint64_t version) const;
    Vec3 center_;
    Vec3 size_ = Vec3::one();
    uint32_t indexSlot_ = kNoIndexSlot;  // its entry in the World's collider index, while listed
    // What worldBox() checks, next to the fields it checks them against; the box itself after them.
    mutable uint64_t boxVersion_ = 0;  // Transform::chainVersion() the box was made at; 0: never
    mutable Vec3 boxCenterField_, boxSizeField_;
    mutable WorldBox box_;
};

namespace Physics {
constexpr int kIgnoreRaycastLayer = 2;
// Nearest hit among enabled colliders of active objects, skipping layer 2.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f);
// What a press at a screen point lands on, through `camera`: what the ray through it hits. A
// fingertip covers more than the point the screen reports, and a small phone shows the scene at
// three quarters: a `finger`'s press that hits nothing lands on the collider whose box on the
// screen, grown about its centre to kMinTouchSize pixels each way, holds the point; of several,
// the one whose box is nearest. A mouse press is exact. The ray is given back in `ray`.
bool pressPick(const Camera& camera, const Vec3& screen, bool finger, Ray& ray, RaycastHit& hit);
}  // namespace Physics

}  // namespace kv
