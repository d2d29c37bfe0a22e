#include "fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "object.h"

namespace kv {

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
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            err = std::string(what) + ": number out of range: " + j.dump();
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

std::string objectRefName(ObjectRef r) {
    GameObject* g = r.get();
    return g ? g->name : std::string();
}

const ClassInfo* classInfoOf(const std::string& name) { return ClassRegistry::instance().find(name); }

bool objectHasComponent(ObjectRef r, const ClassInfo& info) {
    GameObject* g = r.get();
    if (!g) return false;
    for (auto& c : g->components())
        if (c->classInfo().isA(info)) return true;
    return false;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->allFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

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

bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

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
    order_.push_back(slot.get());
    return *slot;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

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

bool FieldInfo::set(Component* c, const Json& value, std::string& err) const {
    PlainValues plain;
    return load(c, value, plain, err);
}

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
    if (!cls)
        why = "no such class";
    else if (!f)
        why = "no such static field";
    else if (f->set(nullptr, value, why))
        return true;
    err = std::string(className) + "." + std::string(field) + ": " + why;
    return false;
}

const ClassInfo& recordStartValues(const ClassInfo& cls) {
    for (const FieldInfo& f : cls.statics) f.recordStart();
    return cls;
}

void resetStatics(const ClassInfo& cls) {
    for (const FieldInfo& f : cls.statics) f.restoreStart();
}

void resetStatics() {
    for (const ClassInfo* cls : ClassRegistry::instance().all()) resetStatics(*cls);
}

}  // namespace kv
