// Scene objects and the weak handles that refer to them.
//
// Every object lives in a slot of the World. A handle (ObjectRef) is a slot index plus the slot's
// generation at the time the handle was made; destroying the object bumps the generation, so every
// handle to it reads as empty from then on. No component ever keeps a raw pointer across frames.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math.h"

namespace kv {

class World;
class GameObject;
class Component;

// dynamic_cast<T*>(c), remembering the answer for each class of component (component.h).
template <class T>
T* componentCast(Component* c);

struct ObjectRef {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object

    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return index == o.index && generation == o.generation; }
    bool operator!=(const ObjectRef& o) const { return !(*this == o); }
};

// A handle to a component of type T on an object: empty when the object is gone or lacks T.
template <class T>
struct CompRef {
    ObjectRef object;
    CompRef() = default;
    CompRef(ObjectRef o) : object(o) {}
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// Position, rotation and scale relative to the parent, with world-space accessors.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) { version_ = ++changes_; }

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        touch();
    }
    void setLocalEulerAngles(const Vec3& e);
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        touch();
    }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Vec3 eulerAngles() const { return worldRotation().toEuler(); }
    void setEulerAngles(const Vec3& worldEuler);
    Vec3 lossyScale() const;
    Mat3 worldRotation() const;

    // World point of a point given in this object's local space, and back.
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    ObjectRef parent() const { return parent_; }
    // Re-parents; keepWorld keeps the world position, rotation and scale (as far as they can be kept).
    void setParent(ObjectRef newParent, bool keepWorld = true);
    const std::vector<ObjectRef>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const;
    // Depth-first search of the descendants for a name ("a/b" walks a path of children).
    GameObject* find(std::string_view nameOrPath) const;

    // Every change to any transform takes the next number of one running count, so caches of
    // world-space data (collider boxes) can tell cheaply whether anything moved since they were made.
    static uint64_t changeCount() { return changes_; }
    // The newest change to this transform or to any of its ancestors.
    uint64_t chainVersion() const { return parent_.generation == 0 ? version_ : ancestorsVersion(); }

private:
    friend class World;
    friend class ColliderIndex;
    void touch() {
        version_ = ++changes_;
        if (!movedNoted_) noteMoved();
    }
    // Tells the World's collider index, once until it has looked, that this tree moved.
    void noteMoved();
    uint64_t ancestorsVersion() const;
    bool movedNoted_ = false;
    inline static uint64_t changes_ = 0;
    GameObject& owner_;
    uint64_t version_ = 0;
    ObjectRef parent_{};  // beside version_: chainVersion() reads both
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Mat3 localRotation_{};  // Mat3::fromEuler(localEuler_), kept with it
    Vec3 localScale_ = Vec3::one();
    std::vector<ObjectRef> children_;
};

// A text of a scene object that the World keeps an index of (its name, its tag): reads as its
// text; assigning it tells the World, which moves the object in that index, so that finding by
// name or tag (asked every frame by the kitchens and their model players) walks only the objects
// that carry it.
class ObjectText {
public:
    ObjectText(const ObjectText&) = delete;
    ObjectText& operator=(std::string_view t) {
        assign(t);
        return *this;
    }
    ObjectText& operator=(const std::string& t) { return *this = std::string_view(t); }
    ObjectText& operator=(const char* t) { return *this = std::string_view(t); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    size_t size() const { return value_.size(); }
    bool empty() const { return value_.empty(); }
    size_t find(std::string_view s, size_t from = 0) const { return value_.find(s, from); }
    size_t rfind(std::string_view s, size_t from = std::string::npos) const { return value_.rfind(s, from); }
    std::string substr(size_t from, size_t count = std::string::npos) const { return value_.substr(from, count); }
    bool starts_with(std::string_view s) const { return value_.starts_with(s); }
    bool ends_with(std::string_view s) const { return value_.ends_with(s); }
    bool operator==(std::string_view t) const { return value_ == t; }
    bool operator==(const ObjectText& o) const { return value_ == o.value_; }

protected:
    enum class Kind : uint8_t { Name, Tag };
    ObjectText(GameObject& owner, Kind kind, std::string_view initial) : owner_(owner), kind_(kind), value_(initial) {}
    void assign(std::string_view t);

private:
    GameObject& owner_;
    Kind kind_;
    std::string value_;
};
std::ostream& operator<<(std::ostream& out, const ObjectText& t);
inline std::string operator+(const ObjectText& a, std::string_view b) { return a.str() + std::string(b); }
inline std::string operator+(const ObjectText& a, char b) { return a.str() + b; }
inline std::string operator+(std::string_view a, const ObjectText& b) { return std::string(a) + b.str(); }
inline std::string operator+(const char* a, const ObjectText& b) { return a + b.str(); }
inline std::string operator+(std::string&& a, const ObjectText& b) { return std::move(a) + b.str(); }

class ObjectName : public ObjectText {
public:
    explicit ObjectName(GameObject& owner) : ObjectText(owner, Kind::Name, {}) {}
    using ObjectText::operator=;
    ObjectName& operator=(const ObjectName& o) {
        assign(o.str());
        return *this;
    }
    ObjectName& operator+=(std::string_view t) {
        assign(str() + std::string(t));
        return *this;
    }
};

class ObjectTag : public ObjectText {
public:
    explicit ObjectTag(GameObject& owner) : ObjectText(owner, Kind::Tag, kUntagged) {}
    using ObjectText::operator=;
    ObjectTag& operator=(const ObjectTag& o) {
        assign(o.str());
        return *this;
    }

    static constexpr std::string_view kUntagged = "Untagged";
};

class GameObject {
public:
    GameObject(World& world, ObjectRef self) : name(*this), tag(*this), transform(*this), world_(world), self_(self) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectName name;
    ObjectTag tag;
    int layer = 0;
    Transform transform;

    ObjectRef ref() const { return self_; }
    World& world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // A template is kept by the World for cloning only: never updated, never found by name or tag.
    bool isTemplate() const { return isTemplate_; }
    uint64_t creationOrder() const { return creationOrder_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& r = *c;
        attach(std::move(c));
        return r;
    }
    Component& attach(std::unique_ptr<Component> c);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const;  // this object first, then active descendants depth-first
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // By registered class name; also matches subclasses of that class.
    Component* getComponent(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool compareTag(std::string_view t) const { return tag == t; }

private:
    friend class World;
    friend class Transform;
    friend class ColliderIndex;
    World& world_;
    ObjectRef self_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;  // survives scene loads
    bool indexed_ = false;  // listed in the World's indexes of names and tags
    uint16_t listedColliders_ = 0;  // its colliders in the World's collider index
    uint64_t creationOrder_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* CompRef<T>::get() const {
    GameObject* o = object.get();
    return o ? o->getComponent<T>() : nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (const ObjectRef& c : transform.children()) {
        GameObject* g = c.get();
        if (g && g->activeInHierarchy())
            if (T* t = g->getComponentInChildren<T>()) return t;
    }
    return nullptr;
}

}  // namespace kv
