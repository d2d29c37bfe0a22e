// The JSON library itself, for the .cpp files that read, build or print values (headers include
// json_fwd.h).
#pragma once
#include <nlohmann/json.hpp>

#include "fields.h"
#include "json_fwd.h"

namespace kv {

// A value as its field codec writes it (the state dump's and the scripts' form).
template <class T>
Json toJson(const T& v) {
    Json out;
    FieldCodec<T>::save(v, out);
    return out;
}

}  // namespace kv
