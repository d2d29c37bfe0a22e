// The field registry: every component class lists the fields of its data model once, and that one
// list serves the scene loader (reading scene values), the clone (copying them), the state dump and
// the scenario `expect` paths. Static fields are registered the same way.
//
//   class Grill : public kv::Component {
//       KV_COMPONENT(Grill)
//   public:
//       float cookTime = 3;
//       kv::ObjectRef flame;
//       static bool anyBusy;
//       static void bindFields(kv::FieldBinder<Grill>& b) {
//           b.field("cookTime", &Grill::cookTime).field("flame", &Grill::flame);
//           b.staticField("anyBusy", &Grill::anyBusy);
//           b.method("OnCooked", &Grill::onCooked);
//       }
//   };
//   KV_REGISTER_COMPONENT(Grill)           // in the .cpp file
//
// The registry's code that reads and writes JSON is out of line (fields.cpp, and each value type's
// own .cpp file), so that this header, and every header that includes it, declares kv::Json only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "component.h"
#include "component_pool.h"
#include "json_fwd.h"
#include "math.h"
#include "per_world.h"

namespace kv {

struct Material;

// What a field needs from the loader while it reads a value: references to objects and templates,
// materials from the catalogue. Implemented by the scene loader (and by tests).
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // A scene object by name or "a/b" path, or a template as "template:NAME". Sets err when missing.
    virtual ObjectRef resolveObject(const std::string& ref, std::string& err) = 0;
    virtual bool resolveMaterial(const std::string& name, Material& out, std::string& err) = 0;
    virtual bool knowsSound(const std::string& name) = 0;
    // A key of the string tables (text_table.h); by default, one the loaded English table has.
    virtual bool knowsText(const std::string& key);
};

// The context for plain values written by name (FieldInfo::set): numbers, flags, strings,
// vectors, inline materials and lists of them; an object, material or sound name is an error.
class PlainValues : public LoadContext {
public:
    ObjectRef resolveObject(const std::string& ref, std::string& err) override;
    bool resolveMaterial(const std::string& name, Material& out, std::string& err) override;
    bool knowsSound(const std::string& name) override;
};

// Maps a reference inside a cloned template to the clone's own part; other references stay as they are.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual ObjectRef map(ObjectRef r) const = 0;
};

// Values of a component that other translation units register fields for (addSlotField): one
// value per slot number, an empty value until that slot is written. A shared class keeps what a
// kitchen's folder adds to it (the kitchen's own product lists, its recipes) in one of these.
template <class T>
class FieldSlots {
public:
    // The value of a slot, made when it is first asked for here (to be written).
    T& operator[](int slot) { return values_[slot]; }
    // The value of a slot, or an empty value when nobody wrote it.
    const T& value(int slot) const {
        static const T none{};
        auto it = values_.find(slot);
        return it == values_.end() ? none : it->second;
    }

private:
    std::map<int, T> values_;
};

// How a field type is saved to JSON, read from scene values and copied by a clone. Specialise for
// new value types, with save and load declared here and defined in the type's .cpp file (which
// includes "platform/json.h"); std::vector<T> works for any supported T.
//
//   template <> struct FieldCodec<Flavour> {
//       static const char* typeName() { return "flavour"; }
//       static void save(const Flavour& v, Json& out);
//       static bool load(Flavour& v, const Json& j, LoadContext& ctx, std::string& err);
//       static void copy(Flavour& d, const Flavour& s, const RefRemap&) { d = s; }
//   };
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
using IfNumber = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>;

// Every integer and floating-point type (fields.cpp): a number beyond the field's range is refused.
template <class T>
struct FieldCodec<T, IfNumber<T>> {
    static const char* typeName() { return std::is_integral_v<T> ? "int" : "float"; }
    static void save(const T& v, Json& out);
    static bool load(T& v, const Json& j, LoadContext&, std::string& err);
    static void copy(T& d, const T& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<bool> {
    static const char* typeName() { return "bool"; }
    static void save(const bool& v, Json& out);
    static bool load(bool& v, const Json& j, LoadContext&, std::string& err);
    static void copy(bool& d, const bool& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static const char* typeName() { return "string"; }
    static void save(const std::string& v, Json& out);
    static bool load(std::string& v, const Json& j, LoadContext&, std::string& err);
    static void copy(std::string& d, const std::string& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
    static const char* typeName() { return "vec3"; }
    static void save(const Vec3& v, Json& out);
    static bool load(Vec3& v, const Json& j, LoadContext&, std::string& err);
    static void copy(Vec3& d, const Vec3& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
    static const char* typeName() { return "vec2"; }
    static void save(const Vec2& v, Json& out);
    static bool load(Vec2& v, const Json& j, LoadContext&, std::string& err);
    static void copy(Vec2& d, const Vec2& s, const RefRemap&) { d = s; }
};

template <>
struct FieldCodec<Color> {
    static const char* typeName() { return "color"; }
    static void save(const Color& c, Json& out);
    static bool load(Color& c, const Json& j, LoadContext&, std::string& err);
    static void copy(Color& d, const Color& s, const RefRemap&) { d = s; }
};

// An object's name (null when empty); reads a name, a "template:NAME" or null.
template <>
struct FieldCodec<ObjectRef> {
    static const char* typeName() { return "object"; }
    static void save(const ObjectRef& r, Json& out);
    static bool load(ObjectRef& r, const Json& j, LoadContext& ctx, std::string& err);
    static void copy(ObjectRef& d, const ObjectRef& s, const RefRemap& m) { d = m.map(s); }
};

// Reads an object reference into r that must name an object with a cls component (or a subclass).
bool loadComponentRef(ObjectRef& r, const ClassInfo& cls, const Json& j, LoadContext& ctx, std::string& err);

template <class T>
struct FieldCodec<CompRef<T>> {
    static const char* typeName() { return "component"; }
    static void save(const CompRef<T>& r, Json& out) { FieldCodec<ObjectRef>::save(r.object, out); }
    static bool load(CompRef<T>& r, const Json& j, LoadContext& ctx, std::string& err) {
        return loadComponentRef(r.object, T::staticClassInfo(), j, ctx, err);
    }
    static void copy(CompRef<T>& d, const CompRef<T>& s, const RefRemap& m) { d.object = m.map(s.object); }
};

// The few JSON operations the list codecs need, out of line (fields.cpp).
std::string dumpJson(const Json& j);
bool isJsonList(const Json& j);
size_t jsonListSize(const Json& j);
const Json& jsonListEntry(const Json& list, size_t i);
void makeJsonList(Json& out);
Json& appendJsonEntry(Json& list);  // a new null entry at the end

template <class T>
struct FieldCodec<std::vector<T>> {
    static const char* typeName() {
        static const std::string n = std::string("list of ") + FieldCodec<T>::typeName();
        return n.c_str();
    }
    static void save(const std::vector<T>& v, Json& out) {
        makeJsonList(out);
        for (const T& e : v) FieldCodec<T>::save(e, appendJsonEntry(out));
    }
    static bool load(std::vector<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!isJsonList(j)) {
            err = std::string("expected ") + typeName() + ", got " + dumpJson(j);
            return false;
        }
        std::vector<T> out(jsonListSize(j));
        for (size_t i = 0; i < out.size(); ++i) {
            if (!FieldCodec<T>::load(out[i], jsonListEntry(j, i), ctx, err)) {
                err = "entry " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const RefRemap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(d[i], s[i], m);
    }
};

struct FieldInfo {
    std::string name;
    std::string type;
    std::function<void(const Component*, Json&)> saveTo;  // c is null for a static
    std::function<bool(Component*, const Json&, LoadContext&, std::string&)> load;
    std::function<void(Component*, const Component*, const RefRemap&)> copy;  // empty for statics
    // Statics only: keep the current value as the start value, and go back to it.
    std::function<void()> recordStart, restoreStart;

    // The field's value (c is null for a static), as the state dump and the scripts show it.
    Json save(const Component* c) const;
    // Writes the field (c is null for a static) from a plain value, the counterpart of save.
    // False with err, and the field unchanged, when the value does not fit.
    bool set(Component* c, const Json& value, std::string& err) const;
};

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for holders of statics only
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> statics;
    std::map<std::string, std::function<void(Component*)>, std::less<>> methods;

    // A named place in the field list (or the statics) where other translation units add fields
    // (addSlotField, addStaticField): they sit there in the order of their ranks, whichever
    // translation unit starts first, so that the state dump lists them the same way every run.
    struct FieldPlace {
        std::string name;
        bool statics = false;
        size_t start = 0;        // index of the place's first field
        std::vector<int> ranks;  // of the fields added there, ascending
    };
    std::vector<FieldPlace> places;

    // Own fields after the base class's, in registration order.
    std::vector<const FieldInfo*> allFields() const;
    const FieldInfo* field(std::string_view n) const;
    const FieldInfo* staticField(std::string_view n) const;
    const std::function<void(Component*)>* method(std::string_view n) const;
    bool isA(const ClassInfo& other) const;
    // Inserts a field at a place of this class; a place, rank or name it has already is a
    // programming error that stops the program at start-up, naming what clashes.
    void insertAt(const std::string& place, bool isStatic, int rank, FieldInfo f);
};

class ClassRegistry {
public:
    static ClassRegistry& instance();
    ClassInfo& add(const std::string& name);
    const ClassInfo* find(std::string_view name) const;
    // In registration order.
    const std::vector<ClassInfo*>& all() const { return order_; }
    std::unique_ptr<Component> create(std::string_view name) const;

    // A field for a place of the class of that name: put there at once when the class is
    // registered, else kept until it registers (placePending), so that no class is registered
    // early, out of its own order, because another translation unit extends it.
    void addField(const std::string& className, const std::string& place, bool isStatic, int rank, FieldInfo f);
    // A method by name for the class of that name, the same way.
    void addMethod(const std::string& className, const std::string& name, std::function<void(Component*)> fn);
    void placePending(ClassInfo& cls);
    // "Class.field" of every field (and "Class.method()" of every method) still waiting for its
    // class: none once every class the program links has registered, unless a name is wrong.
    std::vector<std::string> unplacedFields() const;

private:
    struct PendingField {
        std::string className, place;
        bool isStatic;
        int rank;
        FieldInfo field;
    };
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::vector<ClassInfo*> order_;
    struct PendingMethod {
        std::string className, name;
        std::function<void(Component*)> fn;
    };
    std::vector<PendingField> pending_;
    std::vector<PendingMethod> pendingMethods_;
};

template <class T>
struct refersToObjects : std::is_same<T, ObjectRef> {};
template <class T>
struct refersToObjects<CompRef<T>> : std::true_type {};
template <class T>
struct refersToObjects<std::vector<T>> : refersToObjects<T> {};

// A field of class C reached through get (to load and copy it) and read (to save it).
template <class C, class Get, class Read>
FieldInfo fieldOf(const char* name, Get get, Read read) {
    using T = std::remove_reference_t<decltype(get(std::declval<C&>()))>;
    using Codec = FieldCodec<T>;
    return FieldInfo{name, Codec::typeName(),
                     [read](const Component* c, Json& out) { Codec::save(read(*static_cast<const C*>(c)), out); },
                     [get](Component* c, const Json& j, LoadContext& ctx, std::string& err) {
                         return Codec::load(get(*static_cast<C*>(c)), j, ctx, err);
                     },
                     [get, read](Component* d, const Component* s, const RefRemap& m) {
                         Codec::copy(get(*static_cast<C*>(d)), read(*static_cast<const C*>(s)), m);
                     }};
}

// A static field held per World (see FieldBinder::staticField).
template <class T>
FieldInfo staticFieldOf(const char* name, PerWorld<T>* value) {
    using Codec = FieldCodec<T>;
    FieldInfo f{name, Codec::typeName(), [value](const Component*, Json& out) { Codec::save(value->get(), out); },
                [value](Component*, const Json& j, LoadContext& ctx, std::string& err) {
                    return Codec::load(value->get(), j, ctx, err);
                },
                {}, [] {}, [] {}};
    if constexpr (!refersToObjects<T>::value) f.restoreStart = [value] { value->get() = value->start(); };
    return f;
}

template <class C>
class FieldBinder {
public:
    explicit FieldBinder(ClassInfo& info) : info_(info) {}

    template <class T>
    FieldBinder& field(const char* name, T C::*member) {
        info_.fields.push_back(fieldOf<C>(
            name, [member](C& c) -> T& { return c.*member; }, [member](const C& c) -> const T& { return c.*member; }));
        return *this;
    }

    // A static that refers to objects is not put back by resetStatics: a destroyed object already
    // reads as empty, and one kept across scenes (a single instance) is still there.
    template <class T>
    FieldBinder& staticField(const char* name, T* ptr) {
        using Codec = FieldCodec<T>;
        FieldInfo f{name, Codec::typeName(), [ptr](const Component*, Json& out) { Codec::save(*ptr, out); },
                    [ptr](Component*, const Json& j, LoadContext& ctx, std::string& err) {
                        return Codec::load(*ptr, j, ctx, err);
                    },
                    {}, [] {}, [] {}};
        if constexpr (!refersToObjects<T>::value) {
            auto start = std::make_shared<std::optional<T>>();
            f.recordStart = [ptr, start] { *start = *ptr; };
            f.restoreStart = [ptr, start] {
                if (*start) *ptr = **start;
            };
        }
        info_.statics.push_back(std::move(f));
        return *this;
    }

    // A value each World holds its own of (per_world.h), read and written in World::current(); a new
    // World starts it at its start value, and resetStatics puts it back there.
    template <class T>
    FieldBinder& staticField(const char* name, PerWorld<T>* value) {
        info_.statics.push_back(staticFieldOf(name, value));
        return *this;
    }

    // Where other translation units add fields (ClassInfo::FieldPlace): here, between the fields
    // listed before and after.
    FieldBinder& place(const char* name) {
        info_.places.push_back({name, false, info_.fields.size(), {}});
        return *this;
    }
    FieldBinder& staticPlace(const char* name) {
        info_.places.push_back({name, true, info_.statics.size(), {}});
        return *this;
    }

    FieldBinder& method(const char* name, void (C::*fn)()) {
        info_.methods[name] = [fn](Component* c) { (static_cast<C*>(c)->*fn)(); };
        return *this;
    }

private:
    ClassInfo& info_;
};

// Writes a registered field by name from a plain value: an instance field of c's class (or its
// bases), or a static field of a registered class. False with "Class.field: what is wrong".
bool setField(Component& c, std::string_view field, const Json& value, std::string& err);
bool setStaticField(std::string_view className, std::string_view field, const Json& value, std::string& err);

// Start values of the statics. Every registered static keeps the value it held when its class
// registered (the definition's initialiser: a class's statics are defined above its
// KV_REGISTER_* line in its .cpp file); resetStatics() puts every one of them back, as at the
// start of the app, and resetStatics(cls) those of one class.
const ClassInfo& recordStartValues(const ClassInfo& cls);
void resetStatics();
void resetStatics(const ClassInfo& cls);

// Registration helpers. Component classes use KV_COMPONENT in the class body and
// KV_REGISTER_COMPONENT (or KV_REGISTER_DERIVED for a subclass of another registered component)
// in their .cpp file. A plain holder of statics (like Globals) uses KV_REGISTER_STATICS.
template <class C, class Base>
const ClassInfo& registerComponentClass(const char* name) {
    ClassInfo& info = ClassRegistry::instance().add(name);
    if constexpr (!std::is_same_v<Base, Component>) info.base = &Base::staticClassInfo();
    if constexpr (!std::is_abstract_v<C>) info.create = [] { return std::unique_ptr<Component>(new C()); };
    FieldBinder<C> binder(info);
    C::bindFields(binder);
    ClassRegistry::instance().placePending(info);
    return info;
}

template <class C>
const ClassInfo& registerStaticsClass(const char* name) {
    ClassInfo& info = ClassRegistry::instance().add(name);
    FieldBinder<Component> binder(info);
    C::bindFields(binder);
    ClassRegistry::instance().placePending(info);
    return info;
}

// Fields that a class's own bindFields does not list, registered from another translation unit
// under the class's name: a kitchen's folder adds its product lists and recipes to the shared
// classes, under the names the scenes and scripts use, at the place the class keeps for them.
//
//   // the class: kv::FieldSlots<Recipe> recipes;   in bindFields: b.place("recipes");
//   kv::addSlotField("Plate", "recipes", 30, "SandwichRecipe", &Plate::recipes, 30);
//
// The field reads and writes slot `slot` of the component's `slots`.
template <class C, class T>
void addSlotField(const char* className, const char* place, int rank, const char* name, FieldSlots<T> C::*slots,
                  int slot) {
    ClassRegistry::instance().addField(
        className, place, false, rank,
        fieldOf<C>(
            name, [slots, slot](C& c) -> T& { return (c.*slots)[slot]; },
            [slots, slot](const C& c) -> const T& { return (c.*slots).value(slot); }));
}

// A method of class C by name (FieldBinder::method), registered from another translation unit.
template <class C>
void addMethod(const char* className, const char* name, void (C::*fn)()) {
    ClassRegistry::instance().addMethod(className, name, [fn](Component* c) { (static_cast<C*>(c)->*fn)(); });
}

// A static held per World, added to a class's statics at one of its static places.
template <class T>
void addStaticField(const char* className, const char* place, int rank, const char* name, PerWorld<T>* value) {
    ClassRegistry::instance().addField(className, place, true, rank, staticFieldOf(name, value));
}

}  // namespace kv

#define KV_COMPONENT(Class)                                                        \
public:                                                                            \
    static const ::kv::ClassInfo& staticClassInfo();                               \
    const ::kv::ClassInfo& classInfo() const override { return staticClassInfo(); } \
    unsigned frameHooks() const override {                                         \
        return ::kv::frameHooksOf(&Class::start, &Class::update, &Class::lateUpdate); \
    }                                                                              \
    ::kv::UpdateRunner updateRunner() const override {                             \
        return typeid(*this) == typeid(Class) ? &::kv::runUpdates<Class> : nullptr; \
    }                                                                              \
    template <class KvRunClass>                                                    \
    friend void ::kv::runUpdates(const std::vector<::kv::Component*>&, size_t, size_t, \
                                 bool (*)(::kv::Component&));                      \
    static void* operator new(std::size_t size) {                                  \
        return ::kv::ComponentPool::of<Class>().take(size);                        \
    }                                                                              \
    static void operator delete(void* p, std::size_t size) noexcept {              \
        ::kv::ComponentPool::of<Class>().give(p, size);                            \
    }                                                                              \
                                                                                   \
private:

#define KV_REGISTER_DERIVED(Class, Base)                                                              \
    const ::kv::ClassInfo& Class::staticClassInfo() {                                                \
        static const ::kv::ClassInfo& info = ::kv::registerComponentClass<Class, Base>(#Class);      \
        return info;                                                                                  \
    }                                                                                                 \
    [[maybe_unused]] static const ::kv::ClassInfo& kv_registered_##Class =                          \
        ::kv::recordStartValues(Class::staticClassInfo());

#define KV_REGISTER_COMPONENT(Class) KV_REGISTER_DERIVED(Class, ::kv::Component)

// For a class with only static fields: `static void bindFields(kv::FieldBinder<kv::Component>&)`.
#define KV_REGISTER_STATICS(Class)                                                        \
    [[maybe_unused]] static const ::kv::ClassInfo& kv_registered_statics_##Class =         \
        ::kv::recordStartValues(::kv::registerStaticsClass<Class>(#Class));
