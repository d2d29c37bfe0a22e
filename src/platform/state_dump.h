// The state dump: the whole game state a test or a bug report needs, as one JSON object.
//
//   {"scene": "...", "frame": N, "time": T,
//    "store":   {"KEY": {"type": "int|float|string", "value": V}, ...},
//    "statics": {"CLASS": {"FIELD": V, ...}, ...},
//    "objects": [{"name", "tag", "active", "parent", "position", "localScale",
//                 "components": {"CLASS": {"enabled": B, "FIELD": V, ...}, ...}}, ...]}
//
// Objects come in scene order (creation order), inactive ones included. Values are written by the
// field registry, so a reference reads as the object's name and a vector as [x, y, z]. Floats are
// written as the shortest decimal that reads back as the same float (0.1, not 0.100000001490116).
#pragma once
#include <string>

#include "fields.h"
#include "store.h"

namespace kv {

class World;

Json tidyNumbers(const Json& j);
Json storeValue(const StoreEntry& e);
const char* storeTypeName(StoreType t);
// The registered fields of one component, plus its enabled flag.
Json componentState(const Component& c);
Json objectState(const GameObject& g);
Json stateDump(World& w);
// Writes the dump to a file; false with a message naming the file when it cannot be written.
bool writeStateDump(World& w, const std::string& path, std::string& err);

}  // namespace kv
