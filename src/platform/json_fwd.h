// The JSON value type of scene files, the state dump and scripts, declared only: headers pass it by
// reference and never parse the JSON library. A .cpp file that reads or builds values includes
// "platform/json.h".
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace kv {
using Json = nlohmann::ordered_json;
}
