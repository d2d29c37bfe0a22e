// The names scene files give the values of an enum (eases, pivots, loop styles): one table per
// enum, read and written by its field codec.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "json.h"

namespace kv {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

// The name of a value; the table's first name for a value it does not list.
template <class E, size_t N>
const char* enumName(const EnumName<E> (&names)[N], E value) {
    for (const EnumName<E>& n : names)
        if (n.value == value) return n.name;
    return names[0].name;
}

template <class E, size_t N>
bool enumFromName(const EnumName<E> (&names)[N], std::string_view name, E& out) {
    for (const EnumName<E>& n : names)
        if (name == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

// A scene value that must be one of the names; else the message lists them.
template <class E, size_t N>
bool enumFromJson(const EnumName<E> (&names)[N], E& out, const Json& j, std::string& err) {
    if (j.is_string() && enumFromName(names, j.get_ref<const std::string&>(), out)) return true;
    err = "expected one of ";
    for (size_t i = 0; i < N; ++i) err += std::string(i ? ", " : "") + "\"" + names[i].name + "\"";
    err += ", got " + j.dump();
    return false;
}

}  // namespace kv
