// Lists of flags as fields (std::vector<bool> packs its bits, so the generic list codec cannot
// hand out a bool& per entry). Include before registering a std::vector<bool> field.
#pragma once
#include <vector>

#include "platform/fields.h"

namespace kv {

template <>
struct FieldCodec<std::vector<bool>> {
    static const char* typeName() { return "list of bool"; }
    static Json save(const std::vector<bool>& v) {
        Json a = Json::array();
        for (bool e : v) a.push_back(e);
        return a;
    }
    static bool load(std::vector<bool>& v, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_array()) {
            err = "expected list of bool, got " + j.dump();
            return false;
        }
        std::vector<bool> out;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_boolean()) {
                err = "entry " + std::to_string(i) + ": expected bool, got " + j[i].dump();
                return false;
            }
            out.push_back(j[i].get<bool>());
        }
        v = std::move(out);
        return true;
    }
    static void copy(std::vector<bool>& d, const std::vector<bool>& s, const RefRemap&) { d = s; }
};

}  // namespace kv
