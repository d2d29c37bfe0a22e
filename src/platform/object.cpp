/*
 * Resolves handles to scene objects, attaches components, and computes world-space transforms by
 * recursing up the parent chain. Only local values are stored, so a world position, rotation or
 * scale is worked out afresh on each call. Changes to names, tags, active state and components are
 * made here first and then reported to the World. Transform setters end in touch(), which gives
 * the transform a new version and lets the collider index know that it moved.
 */
#include "object.h"

#include <ostream>

#include "collider_index.h"
#include "component.h"
#include "fields.h"
#include "world.h"

namespace kv {

GameObject* ObjectRef::get() const {
    if (generation == 0 || !World::hasCurrent()) return nullptr;
    return World::current().resolve(*this);
}

GameObject::~GameObject() = default;

// The text is copied before value_ changes, so t may be a view into value_ itself. After the swap,
// old holds the previous text, and the World is called with the new one already in place.
void ObjectText::assign(std::string_view t) {
    if (value_ == t) return;
    std::string old(t);
    value_.swap(old);
    if (kind_ == Kind::Name)
        owner_.world().onNameChanged(owner_, old);
    else
        owner_.world().onTagChanged(owner_, old);
}

std::ostream& operator<<(std::ostream& out, const ObjectText& t) { return out << t.str(); }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.onActiveChanged(*this);
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    Component& r = *c;
    c->owner_ = this;
    c->live_ = c->enabled_ && activeInHierarchy_;
    components_.push_back(std::move(c));
    world_.onComponentAttached(*this, r);
    return r;
}

Component* GameObject::getComponent(std::string_view className) const {
    const ClassInfo* wanted = ClassRegistry::instance().find(className);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (c->classInfo().isA(*wanted)) return c.get();
    return nullptr;
}

// ---- Transform

void Transform::setLocalEulerAngles(const Vec3& e) {
    localEuler_ = e;
    localRotation_ = e == Vec3{} ? Mat3{} : Mat3::fromEuler(e);
    touch();
}

void Transform::noteMoved() { movedNoted_ = owner_.world().colliderIndex().moved(owner_.ref()); }

// The largest version on the path to the root. With own version 5, parent 9 and grandparent 7 the
// result is 9, so moving an ancestor also outdates what was cached for this object.
uint64_t Transform::ancestorsVersion() const {
    uint64_t v = version_;
    for (GameObject* p = parent_.get(); p; p = p->transform.parent_.get())
        if (p->transform.version_ > v) v = p->transform.version_;
    return v;
}

Mat3 Transform::worldRotation() const {
    Mat3 r = localRotation_;
    if (GameObject* p = parent_.get()) return p->transform.worldRotation() * r;
    return r;
}

Vec3 Transform::lossyScale() const {
    if (GameObject* p = parent_.get()) return p->transform.lossyScale().scaled(localScale_);
    return localScale_;
}

// Scale, then rotate, then translate, at each level up. Unrotated, with scale 2 and position x =
// 10, local x = 3 gives 16 in the parent.
Vec3 Transform::transformPoint(const Vec3& local) const {
    Vec3 inParent = localPosition_ + localRotation_ * local.scaled(localScale_);
    if (GameObject* p = parent_.get()) return p->transform.transformPoint(inParent);
    return inParent;
}

// Undoes transformPoint from the root down, so the parents' part comes off first. The transpose is
// the rotation's inverse. An axis with zero scale can't be undone and gives 0.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    Vec3 inParent = world;
    if (GameObject* p = parent_.get()) inParent = p->transform.inverseTransformPoint(world);
    Vec3 v = localRotation_.transposed() * (inParent - localPosition_);
    auto safe = [](float a, float s) { return s != 0 ? a / s : 0.f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
    if (GameObject* p = parent_.get()) return p->transform.transformPoint(localPosition_);
    return localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    if (GameObject* p = parent_.get())
        localPosition_ = p->transform.inverseTransformPoint(world);
    else
        localPosition_ = world;
    touch();
}

void Transform::setEulerAngles(const Vec3& worldEuler) {
    if (GameObject* p = parent_.get())
        setLocalEulerAngles((p->transform.worldRotation().transposed() * Mat3::fromEuler(worldEuler)).toEuler());
    else
        setLocalEulerAngles(worldEuler);
}

void Transform::setParent(ObjectRef newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (GameObject* a = newParent.get(); a; a = a->transform.parent_.get())
        if (a == &owner_) return;

    // Read while the old parent is still linked; after parent_ changes these would give values
    // under the new one.
    Vec3 pos = position(), scale = lossyScale();
    Mat3 rot = worldRotation();
    if (GameObject* old = parent_.get()) std::erase(old->transform.children_, owner_.ref());
    parent_ = newParent;
    GameObject* np = newParent.get();
    if (np) np->transform.children_.push_back(owner_.ref());
    if (keepWorld) {
        setPosition(pos);
        Mat3 parentRot = np ? np->transform.worldRotation() : Mat3{};
        setLocalEulerAngles((parentRot.transposed() * rot).toEuler());
        Vec3 ps = np ? np->transform.lossyScale() : Vec3::one();
        // Under a parent scale of 0 the world scale can't be kept, so it becomes the local scale
        // unchanged.
        auto safe = [](float a, float s) { return s != 0 ? a / s : a; };
        localScale_ = {safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)};
    }
    touch();
    // The new parent may differ in active state, which affects whether this object is active in
    // the hierarchy.
    owner_.world().onActiveChanged(owner_);
}

GameObject* Transform::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i].get();
}

// Direct children are checked before anything deeper. Each path segment is itself a full search,
// and only the first match for "a" is tried for "a/b".
GameObject* Transform::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        GameObject* first = find(nameOrPath.substr(0, slash));
        return first ? first->transform.find(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (const ObjectRef& c : children_)
        if (GameObject* g = c.get(); g && g->name == nameOrPath) return g;
    for (const ObjectRef& c : children_)
        if (GameObject* g = c.get())
            if (GameObject* deep = g->transform.find(nameOrPath)) return deep;
    return nullptr;
}

}  // namespace kv
