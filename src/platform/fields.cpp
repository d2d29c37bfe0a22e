/*
 * Converts field values between C++ types and JSON, and keeps the registry that finds component
 * classes, their fields and their methods by name. A write by name runs from setField or
 * setStaticField through a ClassInfo lookup to FieldInfo::set, whose load function calls the codec
 * for the type; a failure comes back as false with a message that gains the class and field name
 * on the way. Classes register in no fixed order between translation units, so fields and methods
 * for a class not yet known wait until placePending hands them over.
 */
#include "fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <limits>

#include "json.h"
#include "object.h"
#include "text_table.h"

namespace kv {

namespace {

// Fills out as it goes, so a bad later entry leaves earlier ones written: callers pass a local
// array and assign the field only on success.
bool loadFloats(const Json& j, float* out, int n, const char* what, std::string& err) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
        err = std::string("expected ") + what + " (" + std::to_string(n) + " numbers), got " + j.dump();
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            err = std::string("expected ") + what + ", got " + j.dump();
            return false;
        }
        double v = j[static_cast<size_t>(i)].get<double>();
        // Checked as a double, before narrowing: 1e39 is finite here but above the largest float,
        // about 3.4e38.
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            err = std::string(what) + ": number out of range: " + j.dump();
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

template <class T>
void FieldCodec<T, IfNumber<T>>::save(const T& v, Json& out) {
    out = v;
}

template <class T>
bool FieldCodec<T, IfNumber<T>>::load(T& v, const Json& j, LoadContext&, std::string& err) {
    // An integer field refuses a number written with a fraction, even 3.0, while a floating-point
    // field also takes 3.
    if (!j.is_number() || (std::is_integral_v<T> && !j.is_number_integer())) {
        err = std::string("expected ") + typeName() + ", got " + j.dump();
        return false;
    }
    using L = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
        // A number beyond the field's range would silently read as infinity.
        if (std::fabs(j.get<double>()) > static_cast<double>(L::max())) {
            err = "number out of range: " + j.dump();
            return false;
        }
    } else {
        // A number the field cannot hold would silently wrap.
        bool fits;
        // The JSON library keeps unsigned values apart, and one above the long long range would
        // turn negative if read as signed. For an unsigned char field 300 fails here against 255,
        // and -1 fails n >= 0 in the other branch.
        if (j.is_number_unsigned()) {
            fits = j.get<unsigned long long>() <= static_cast<unsigned long long>(L::max());
        } else {
            long long n = j.get<long long>();
            fits = std::is_signed_v<T> ? n >= static_cast<long long>(L::min()) && n <= static_cast<long long>(L::max())
                                       : n >= 0 && static_cast<unsigned long long>(n) <= L::max();
        }
        if (!fits) {
            err = "number out of range: " + j.dump();
            return false;
        }
    }
    v = j.get<T>();
    return true;
}

// The number types a field may have: a field of any other arithmetic type fails to link.
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;
template struct FieldCodec<float>;
template struct FieldCodec<double>;

void FieldCodec<bool>::save(const bool& v, Json& out) { out = v; }

bool FieldCodec<bool>::load(bool& v, const Json& j, LoadContext&, std::string& err) {
    if (!j.is_boolean()) {
        err = "expected bool, got " + j.dump();
        return false;
    }
    v = j.get<bool>();
    return true;
}

void FieldCodec<std::string>::save(const std::string& v, Json& out) { out = v; }

bool FieldCodec<std::string>::load(std::string& v, const Json& j, LoadContext&, std::string& err) {
    if (!j.is_string()) {
        err = "expected string, got " + j.dump();
        return false;
    }
    v = j.get<std::string>();
    return true;
}

void FieldCodec<Vec3>::save(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

bool FieldCodec<Vec3>::load(Vec3& v, const Json& j, LoadContext&, std::string& err) {
    float f[3];
    if (!loadFloats(j, f, 3, "vec3", err)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

void FieldCodec<Vec2>::save(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

bool FieldCodec<Vec2>::load(Vec2& v, const Json& j, LoadContext&, std::string& err) {
    float f[2];
    if (!loadFloats(j, f, 2, "vec2", err)) return false;
    v = {f[0], f[1]};
    return true;
}

void FieldCodec<Color>::save(const Color& c, Json& out) { out = Json::array({c.r, c.g, c.b, c.a}); }

bool FieldCodec<Color>::load(Color& c, const Json& j, LoadContext&, std::string& err) {
    float f[4];
    if (!loadFloats(j, f, 4, "color [r,g,b,a]", err)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
}

void FieldCodec<ObjectRef>::save(const ObjectRef& r, Json& out) {
    GameObject* g = r.get();
    if (g)
        out = g->name;
    else
        out = nullptr;
}

bool FieldCodec<ObjectRef>::load(ObjectRef& r, const Json& j, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        r = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected an object name, a \"template:NAME\" or null, got " + j.dump();
        return false;
    }
    // Success is judged by why staying empty, not by the reference returned. A fresh string is
    // used because err may hold text from before.
    std::string why;
    r = ctx.resolveObject(j.get<std::string>(), why);
    if (why.empty()) return true;
    err = why;
    return false;
}

// Reads the reference as any object first, then looks through the object's components for one that
// is cls or derives from it. An empty reference passes, since null is a valid value with nothing
// to check.
bool loadComponentRef(ObjectRef& r, const ClassInfo& cls, const Json& j, LoadContext& ctx, std::string& err) {
    if (!FieldCodec<ObjectRef>::load(r, j, ctx, err)) return false;
    GameObject* g = r.get();
    if (!g) return true;
    for (auto& c : g->components())
        if (c->classInfo().isA(cls)) return true;
    err = "object " + j.dump() + " has no " + cls.name;
    return false;
}

std::string dumpJson(const Json& j) { return j.dump(); }
bool isJsonList(const Json& j) { return j.is_array(); }
size_t jsonListSize(const Json& j) { return j.size(); }
const Json& jsonListEntry(const Json& list, size_t i) { return list[i]; }
void makeJsonList(Json& out) { out = Json::array(); }

// The reference returned lasts only until the next append, which may move the entries; the vector
// codec fills each entry before it adds another.
Json& appendJsonEntry(Json& list) {
    list.push_back(nullptr);
    return list.back();
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->allFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

// A class's own field hides a base's field of the same name.
const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return base ? base->field(n) : nullptr;
}

const FieldInfo* ClassInfo::staticField(std::string_view n) const {
    for (const FieldInfo& f : statics)
        if (f.name == n) return &f;
    return base ? base->staticField(n) : nullptr;
}

const std::function<void(Component*)>* ClassInfo::method(std::string_view n) const {
    auto it = methods.find(n);
    if (it != methods.end()) return &it->second;
    return base ? base->method(n) : nullptr;
}

// Comparing addresses is enough because the registry holds one ClassInfo per name and never moves
// it.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// A place's fields lie together in the list from index start, in the same order as ranks. All
// checks come before the first change, and clash does not return, so the code below can rely on
// place.
void ClassInfo::insertAt(const std::string& placeName, bool isStatic, int rank, FieldInfo f) {
    const auto clash = [&](const std::string& what) {
        std::fprintf(stderr, "%s.%s: cannot be added at the place \"%s\": %s\n", name.c_str(), f.name.c_str(),
                     placeName.c_str(), what.c_str());
        std::abort();
    };
    std::vector<FieldInfo>& list = isStatic ? statics : fields;
    auto place = std::find_if(places.begin(), places.end(),
                              [&](const FieldPlace& p) { return p.name == placeName && p.statics == isStatic; });
    if (place == places.end()) clash("the class has no such place");
    if (std::find(place->ranks.begin(), place->ranks.end(), rank) != place->ranks.end())
        clash("another field there has the rank " + std::to_string(rank));
    for (const FieldInfo& other : list)
        if (other.name == f.name) clash("the class has a field of that name");
    // With start 4, ranks {10, 30} and a new rank 20, k is 1: the field goes to index 5 and ranks
    // becomes {10, 20, 30}.
    const size_t k = static_cast<size_t>(std::upper_bound(place->ranks.begin(), place->ranks.end(), rank) -
                                         place->ranks.begin());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(place->start + k), std::move(f));
    place->ranks.insert(place->ranks.begin() + static_cast<std::ptrdiff_t>(k), rank);
    // The places after this one in the same list move one field on.
    for (auto q = places.begin(); q != places.end(); ++q)
        if (q != place && q->statics == isStatic && (q->start > place->start || (q->start == place->start && q > place)))
            ++q->start;
}

void ClassRegistry::addField(const std::string& className, const std::string& place, bool isStatic, int rank,
                             FieldInfo f) {
    auto it = byName_.find(className);
    if (it != byName_.end())
        it->second->insertAt(place, isStatic, rank, std::move(f));
    else
        pending_.push_back({className, place, isStatic, rank, std::move(f)});
}

void ClassRegistry::addMethod(const std::string& className, const std::string& name,
                              std::function<void(Component*)> fn) {
    auto it = byName_.find(className);
    if (it == byName_.end()) {
        pendingMethods_.push_back({className, name, std::move(fn)});
        return;
    }
    // emplace leaves an existing method alone and reports it, so a second one of that name cannot
    // silently replace the first.
    if (!it->second->methods.emplace(name, std::move(fn)).second) {
        std::fprintf(stderr, "%s.%s: a method of that name is registered already\n", className.c_str(), name.c_str());
        std::abort();
    }
}

// Must run after the class's bindFields, which creates the places: insertAt aborts when a place is
// missing.
void ClassRegistry::placePending(ClassInfo& cls) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->className != cls.name) {
            ++it;
            continue;
        }
        cls.insertAt(it->place, it->isStatic, it->rank, std::move(it->field));
        it = pending_.erase(it);
    }
    // Moved out first, because the loop puts methods of other classes back into pendingMethods_
    // and must not walk a vector it is adding to.
    std::vector<PendingMethod> methods;
    methods.swap(pendingMethods_);
    for (PendingMethod& m : methods) {
        if (m.className == cls.name)
            addMethod(m.className, m.name, std::move(m.fn));
        else
            pendingMethods_.push_back(std::move(m));
    }
}

std::vector<std::string> ClassRegistry::unplacedFields() const {
    std::vector<std::string> out;
    for (const PendingField& p : pending_) out.push_back(p.className + "." + p.field.name);
    for (const PendingMethod& m : pendingMethods_) out.push_back(m.className + "." + m.name + "()");
    return out;
}

// Built on the first call, so a class in any translation unit can register during static
// initialisation without waiting for this one.
ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

ClassInfo& ClassRegistry::add(const std::string& name) {
    auto& slot = byName_[name];
    if (slot) {
        // Two classes under one name would share one field list, each reading the other's fields
        // at its own offsets: a build that links both cannot run.
        std::fprintf(stderr, "two component classes are registered under the name \"%s\"\n", name.c_str());
        std::abort();
    }
    slot = std::make_unique<ClassInfo>();
    slot->name = name;
    // The map owns each ClassInfo through a pointer, so this address and the reference returned
    // stay valid while more classes are added.
    order_.push_back(slot.get());
    return *slot;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Gives null for an unknown name and for a class without a create function, such as an abstract
// one or a holder of statics.
std::unique_ptr<Component> ClassRegistry::create(std::string_view name) const {
    const ClassInfo* info = find(name);
    return info && info->create ? info->create() : nullptr;
}

ObjectRef PlainValues::resolveObject(const std::string& ref, std::string& err) {
    err = "a plain value cannot name an object (\"" + ref + "\")";
    return {};
}

bool PlainValues::resolveMaterial(const std::string& name, Material&, std::string& err) {
    err = "a plain value cannot name a material (\"" + name + "\")";
    return false;
}

bool PlainValues::knowsSound(const std::string&) { return false; }

bool LoadContext::knowsText(const std::string& key) { return TextTable::instance().has(key); }

Json FieldInfo::save(const Component* c) const {
    Json out;
    saveTo(c, out);
    return out;
}

bool FieldInfo::set(Component* c, const Json& value, std::string& err) const {
    PlainValues plain;
    if (!load(c, value, plain, err)) return false;
    // Reached only after a successful load; a static has no component to tell.
    if (c) c->onFieldWritten();
    return true;
}

// On success err is left as it was. On failure it names the component's own class, even when a
// base declares the field: writing true to a Grill's cookTime gives "Grill.cookTime: expected
// float, got true".
bool setField(Component& c, std::string_view field, const Json& value, std::string& err) {
    const ClassInfo& cls = c.classInfo();
    const FieldInfo* f = cls.field(field);
    std::string why;
    if (!f)
        why = "no such field";
    else if (f->set(&c, value, why))
        return true;
    err = cls.name + "." + std::string(field) + ": " + why;
    return false;
}

bool setStaticField(std::string_view className, std::string_view field, const Json& value, std::string& err) {
    const ClassInfo* cls = ClassRegistry::instance().find(className);
    const FieldInfo* f = cls ? cls->staticField(field) : nullptr;
    std::string why;
    // The tests run in this order so that set is reached only with both a class and a field.
    if (!cls)
        why = "no such class";
    else if (!f)
        why = "no such static field";
    else if (f->set(nullptr, value, why))
        return true;
    err = std::string(className) + "." + std::string(field) + ": " + why;
    return false;
}

// Returns cls so that the registration macros can call it in the initialiser of a namespace-scope
// reference.
const ClassInfo& recordStartValues(const ClassInfo& cls) {
    // Called without a test because staticField and staticFieldOf put at least a do-nothing
    // function here; an empty std::function would throw.
    for (const FieldInfo& f : cls.statics) f.recordStart();
    return cls;
}

// Covers this class's own statics and not its bases'. Statics that refer to objects have a
// do-nothing restoreStart and keep their value.
void resetStatics(const ClassInfo& cls) {
    for (const FieldInfo& f : cls.statics) f.restoreStart();
}

void resetStatics() {
    for (const ClassInfo* cls : ClassRegistry::instance().all()) resetStatics(*cls);
}

}  // namespace kv
