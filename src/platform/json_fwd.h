// The JSON value type of scene files, the state dump and scripts, declared only: headers pass it by
// reference and never parse the JSON library. A .cpp file that reads or builds values includes
// "platform/json.h".
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace kv {
using Json = nlohmann::ordered_json;

// JSON has no comments: the data files write notes as keys starting with "//" ("//": "...",
// "// foods": "..."), which no field, class, clip or look name can start with, so a note can never
// hide a value that was meant to load. Every reader of keys skips them.
inline bool isNoteKey(std::string_view key) { return key.substr(0, 2) == "//"; }
}
