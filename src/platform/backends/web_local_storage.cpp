/*
 * Carries settings entries between the store and the browser's local storage, passing strings
 * across the bridge as C strings and releasing the returned ones through take().
 */
#include "platform/backends/web_local_storage.h"

#include <cstdlib>

#include "platform/backends/web_bridge.h"
#include "platform/fields.h"
#include "platform/json.h"

namespace kv::web {

namespace {
// A malloc'ed string from the bridge, as a std::string (empty for null), freed.
std::string take(char* s) {
    // The text is copied before the free, and free() accepts null, so a missing message needs no
    // special case.
    std::string out = s ? s : "";
    std::free(s);
    return out;
}
}  // namespace

bool LocalStorageMedium::loadAll(std::vector<std::pair<std::string, std::string>>& out, std::string& err) {
    char* why = nullptr;
    char* text = kv_js_storage_load(&why);
    if (!text) {
        err = take(why);
        return false;
    }
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so ends in the error below.
    const Json doc = Json::parse(take(text), nullptr, false);
    if (!doc.is_object()) {
        err = "the bridge gave no list of entries";
        return false;
    }
    // Values that are not strings are skipped without an error.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->is_string()) out.emplace_back(it.key(), it->get<std::string>());
    return true;
}

bool LocalStorageMedium::put(const std::string& key, const std::string& text, std::string& err) {
    char* why = nullptr;
    if (kv_js_storage_put(key.c_str(), text.c_str(), &why)) return true;
    err = take(why);
    return false;
}

void LocalStorageMedium::remove(const std::string& key) { kv_js_storage_remove(key.c_str()); }

std::string LocalStorageMedium::setAside(const std::string& key, const std::string& text) {
    return take(kv_js_storage_set_aside(key.c_str(), text.c_str()));
}

}  // namespace kv::web
