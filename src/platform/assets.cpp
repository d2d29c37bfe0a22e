#include "assets.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "audio.h"
#include "json.h"
#include "scene_loader.h"
#include "sound_synth.h"
#include "world.h"

namespace kv {

std::string defaultAssetRoot() {
#ifdef KV_ASSET_DIR
    return KV_ASSET_DIR;
#else
    return "assets";
#endif
}

namespace {

// Thrown by the parse callback to stop at the first duplicate key or too deep nesting.
struct JsonShapeError {
    std::string what;
};

std::string withoutExceptionPrefix(const std::string& what) {
    // nlohmann messages start with "[json.exception.parse_error.101] ".
    if (!what.empty() && what[0] == '[') {
        size_t close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}


}  // namespace

bool parseJsonText(const std::string& text, const std::string& displayName, Json& out, std::string& err) {
    std::vector<std::set<std::string>> keysPerObject;
    auto check = [&keysPerObject](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth > kMaxJsonDepth) throw JsonShapeError{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
        switch (event) {
        case Json::parse_event_t::object_start: keysPerObject.emplace_back(); break;
        case Json::parse_event_t::object_end:
            if (!keysPerObject.empty()) keysPerObject.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!keysPerObject.empty() && !keysPerObject.back().insert(parsed.get<std::string>()).second)
                throw JsonShapeError{"duplicate key \"" + parsed.get<std::string>() + "\""};
            break;
        default: break;
        }
        return true;
    };
    try {
        out = Json::parse(text, check);
        return true;
    } catch (const JsonShapeError& e) {
        err = displayName + ": " + e.what;
    } catch (const Json::parse_error& e) {
        err = displayName + ": malformed JSON: " + withoutExceptionPrefix(e.what());
    } catch (const std::exception& e) {
        err = displayName + ": cannot read JSON: " + withoutExceptionPrefix(e.what());
    }
    return false;
}

bool readJsonFile(const std::string& path, Json& out, std::string& err) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        err = path + ": no such file";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxDataFileBytes) {
        err = path + (ec ? ": cannot read the file size" : ": larger than 16 MB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJsonText(text.str(), path, out, err);
}

Assets::Assets(std::string root) : root_(std::move(root)) {}

std::string Assets::path(const std::string& relative) const { return root_ + "/" + relative; }

bool Assets::isScenePath(const std::string& nameOrPath) {
    const std::string ext = ".json";
    return nameOrPath.find('/') != std::string::npos ||
           (nameOrPath.size() >= ext.size() && nameOrPath.compare(nameOrPath.size() - ext.size(), ext.size(), ext) == 0);
}

std::string Assets::scenePath(const std::string& nameOrPath) const {
    return isScenePath(nameOrPath) ? nameOrPath : path("scenes/" + nameOrPath + ".json");
}

const Material* Assets::material(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

namespace {
bool isNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

// The one list or table a catalogue file holds, with notes allowed beside it.
const Json* catalogueBody(const Json& doc, const std::string& file, const char* key, bool wantArray, std::string& err) {
    if (!doc.is_object()) {
        err = file + ": expected a JSON object";
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != key && !isNote(it.key())) {
            err = file + ": unknown key \"" + it.key() + "\" (expected \"" + key + "\")";
            return nullptr;
        }
    }
    auto body = doc.find(key);
    if (body == doc.end() || (wantArray ? !body->is_array() : !body->is_object())) {
        err = file + ": \"" + key + "\" must be " + (wantArray ? "a list" : "an object");
        return nullptr;
    }
    return &*body;
}
}  // namespace

bool Assets::loadBuildList(std::string& err) {
    const std::string file = path("build.json");
    Json doc;
    if (!readJsonFile(file, doc, err)) return false;
    const Json* scenes = catalogueBody(doc, file, "scenes", true, err);
    if (!scenes) return false;
    std::vector<std::string> list;
    std::set<std::string> seen;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        if (!s.is_string() || s.get<std::string>().empty()) {
            err = file + ": scenes entry " + std::to_string(i) + ": expected a scene name, got " + s.dump();
            return false;
        }
        if (!seen.insert(s.get<std::string>()).second) {
            err = file + ": scene \"" + s.get<std::string>() + "\" is listed twice";
            return false;
        }
        list.push_back(s.get<std::string>());
    }
    buildList_ = std::move(list);
    return true;
}

bool Assets::loadMaterials(std::string& err) {
    const std::string file = path("materials.json");
    Json doc;
    if (!readJsonFile(file, doc, err)) return false;
    const Json* table = catalogueBody(doc, file, "materials", false, err);
    if (!table) return false;
    PlainValues noRefs;  // catalogue materials are inline: they refer to nothing
    std::map<std::string, Material> out;
    for (auto it = table->begin(); it != table->end(); ++it) {
        if (isNote(it.key())) continue;
        Material m;
        std::string why;
        if (!it->is_object() || !FieldCodec<Material>::load(m, *it, noRefs, why)) {
            err = file + ": material \"" + it.key() + "\": " +
                  (why.empty() ? "expected {\"color\":..,\"texture\":..,\"offset\":..}" : why);
            return false;
        }
        m.name = it.key();
        out[it.key()] = m;
    }
    materials_ = std::move(out);
    return true;
}

bool Assets::loadSounds(std::string& err) {
    const std::string file = path("sounds.json");
    Json doc;
    if (!readJsonFile(file, doc, err)) return false;
    const Json* clips = catalogueBody(doc, file, "clips", false, err);
    if (!clips) return false;
    std::map<std::string, float> lengths;
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        if (isNote(it.key())) continue;
        const Json& clip = *it;
        auto length = clip.is_object() ? clip.find("length") : clip.end();
        // The window's synthesiser refuses any other length, and then plays no sound at all.
        if (!clip.is_object() || length == clip.end() || !length->is_number() || length->get<double>() < kMinClipSeconds ||
            length->get<double>() > kMaxClipSeconds) {
            err = file + ": clip \"" + it.key() + "\": needs a \"length\" in seconds, from " +
                  std::to_string(kMinClipSeconds) + " to " + std::to_string(kMaxClipSeconds);
            return false;
        }
        lengths[it.key()] = length->get<float>();
    }
    SoundCatalogue& catalogue = SoundCatalogue::instance();
    for (auto& [name, seconds] : lengths) catalogue.add(name, seconds);
    return true;
}

bool Assets::load(std::string& err) { return loadBuildList(err) && loadMaterials(err) && loadSounds(err); }

void installSceneLoader(World& world, Assets& assets) {
    world.setBuildList(assets.buildList());
    world.setSceneBuilder([&assets](World& w, const std::string& scene, std::string& err) {
        return loadSceneFile(w, assets, scene, err);
    });
}

}  // namespace kv
