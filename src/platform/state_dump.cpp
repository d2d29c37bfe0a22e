/*
 * Writes the world's state as indented JSON: scene and clock, stored values, static fields by
 * class, then the scene's objects with their components. stateDump() gathers the parts from the
 * helpers above it, which read fields through the class information instead of knowing each
 * component. Field values and positions pass through tidyNumbers(), so floats widened to double
 * print briefly.
 */
#include "state_dump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "json.h"
#include "world.h"

namespace kv {

namespace {
// The shortest of %.6g .. %.9g that reads back as the same float; every float round-trips at 9.
double shortestAsFloat(double v) {
    // Infinities and NaN are passed on as they are, as NaN would never compare equal in the loop.
    if (!std::isfinite(v)) return v;
    float f = static_cast<float>(v);
    char buf[40];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    // The float 0.1 arrives as 0.10000000149011612; six digits print "0.1", which reads back as
    // the same float, so the double 0.1 is returned.
    return std::strtod(buf, nullptr);
}
}  // namespace

Json tidyNumbers(const Json& j) {
    if (j.is_number_float()) return shortestAsFloat(j.get<double>());
    if (j.is_array() || j.is_object()) {
        // Copying first keeps the keys and the order; the loop then replaces each value in place,
        // at any depth.
        Json out = j;
        for (auto& e : out) e = tidyNumbers(e);
        return out;
    }
    return j;
}

const char* storeTypeName(StoreType t) {
    switch (t) {
    case StoreType::Int: return "int";
    case StoreType::Float: return "float";
    case StoreType::String: return "string";
    }
    return "?";
}

Json storeValue(const StoreEntry& e) {
    switch (e.type) {
    case StoreType::Int: return e.intValue;
    case StoreType::Float: return shortestAsFloat(e.floatValue);
    case StoreType::String: return e.stringValue;
    }
    return nullptr;
}

Json componentState(const Component& c) {
    const ClassInfo& info = c.classInfo();
    Json j = Json::object();
    // A class that lists its own "enabled" field has it written by the loop below instead.
    if (!info.field("enabled")) j["enabled"] = c.enabled();
    for (const FieldInfo* f : info.allFields()) j[f->name] = tidyNumbers(f->save(&c));
    return j;
}

Json objectState(const GameObject& g) {
    Json j = Json::object();
    j["name"] = g.name;
    j["tag"] = g.tag.str();
    j["active"] = g.activeInHierarchy();
    // Written only when the two differ, as for an object switched on under a parent that is off.
    if (g.activeSelf() != g.activeInHierarchy()) j["activeSelf"] = g.activeSelf();
    j["parent"] = toJson(g.transform.parent());
    j["position"] = tidyNumbers(toJson(g.transform.position()));
    j["localScale"] = tidyNumbers(toJson(g.transform.localScale()));
    // Keyed by class; a second component of the same class on one object is "CLASS[1]", and so on.
    Json comps = Json::object();
    for (const auto& c : g.components()) {
        std::string key = c->classInfo().name;
        for (int n = 1; comps.contains(key); ++n) key = c->classInfo().name + "[" + std::to_string(n) + "]";
        comps[key] = componentState(*c);
    }
    j["components"] = std::move(comps);
    return j;
}

Json stateDump(World& w) {
    Json j = Json::object();
    j["scene"] = w.activeScene();
    j["frame"] = w.time().frameCount;
    j["time"] = w.time().time;

    Json store = Json::object();
    for (const StoreEntry& e : w.store().entries())
        store[e.key] = Json{{"type", storeTypeName(e.type)}, {"value", storeValue(e)}};
    j["store"] = std::move(store);

    Json statics = Json::object();
    for (const ClassInfo* info : ClassRegistry::instance().all()) {
        if (info->statics.empty()) continue;
        Json fields = Json::object();
        // Static fields belong to no instance, hence the null object.
        for (const FieldInfo& f : info->statics) fields[f.name] = tidyNumbers(f.save(nullptr));
        statics[info->name] = std::move(fields);
    }
    j["statics"] = std::move(statics);

    Json objects = Json::array();
    for (const GameObject* g : w.sceneObjects()) objects.push_back(objectState(*g));
    j["objects"] = std::move(objects);
    return j;
}

bool writeStateDump(World& w, const std::string& path, std::string& err) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        err = "cannot write the state dump to " + path + ": " + std::strerror(errno);
        return false;
    }
    out << stateDump(w).dump(2) << '\n';
    // Flushing forces buffered text out, so a failed write, such as on a full disk, shows in the
    // check that follows.
    out.flush();
    if (!out) {
        err = "cannot write the state dump to " + path;
        return false;
    }
    return true;
}

}  // namespace kv
