// Lists of flags as fields (std::vector<bool> packs its bits, so the generic list codec cannot
// hand out a bool& per entry). Include before registering a std::vector<bool> field.
#pragma once
#include <vector>

#include "platform/fields.h"

namespace kv {

template <>
struct FieldCodec<std::vector<bool>> {
    static const char* typeName() { return "list of bool"; }
    static void save(const std::vector<bool>& v, Json& out) {
        makeJsonList(out);
        for (bool e : v) FieldCodec<bool>::save(e, appendJsonEntry(out));
    }
    static bool load(std::vector<bool>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!isJsonList(j)) {
            err = "expected list of bool, got " + dumpJson(j);
            return false;
        }
        std::vector<bool> out(jsonListSize(j));
        for (size_t i = 0; i < out.size(); ++i) {
            bool e = false;
            if (!FieldCodec<bool>::load(e, jsonListEntry(j, i), ctx, err)) {
                err = "entry " + std::to_string(i) + ": " + err;
                return false;
            }
            out[i] = e;
        }
        v = std::move(out);
        return true;
    }
    static void copy(std::vector<bool>& d, const std::vector<bool>& s, const RefRemap&) { d = s; }
};

}  // namespace kv
