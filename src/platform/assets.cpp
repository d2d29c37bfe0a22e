/*
 * Reads the game's JSON data files and keeps what they hold. readDataFile limits the size,
 * parseJsonText limits the nesting and refuses duplicate keys, and the loaders then check the
 * document's shape. Assets::load runs the build list, materials, sounds and text table in that
 * order and stops at the first failure. The three loaders defined here collect a whole file in
 * local containers before storing any of it. Scene files go through sceneDocument, which reuses
 * parsed documents, and installSceneLoader connects a World to loadSceneFile.
 */
#include "assets.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <sstream>

#include "audio.h"
#include "json.h"
#include "scene_loader.h"
#include "sound_synth.h"
#include "text_table.h"
#include "world.h"

namespace kv {

// The build can fix the folder through KV_ASSET_DIR; otherwise the path is relative to the working
// directory.
std::string defaultAssetRoot() {
#ifdef KV_ASSET_DIR
    return KV_ASSET_DIR;
#else
    return "assets";
#endif
}

namespace {

// Thrown by the document builder to stop at the first duplicate key or too deep nesting.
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

// Builds the document from the parser's events, as the library's own builder does, and refuses
// a key an object already has and anything nested deeper than kMaxJsonDepth. The depth of an
// event is the number of containers open around it (a container's own start counts those around it).
class CheckedDocument {
public:
    // Values are written straight into root, which has to outlive the builder.
    explicit CheckedDocument(Json& root) : root_(root) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(Json::number_integer_t v) { return value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return value(v); }
    bool string(Json::string_t& v) { return value(std::move(v)); }
    bool binary(Json::binary_t& v) { return value(std::move(v)); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        checkDepth();
        Json::object_t& object = open_.back()->get_ref<Json::object_t&>();
        for (const auto& member : object)
            if (member.first == k) throw JsonShapeError{"duplicate key \"" + k + "\""};
        // The null holds the member's place until the next value or container event overwrites it
        // through member_.
        object.emplace_back(std::move(k), nullptr);
        member_ = &object.back().second;
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        // Thrown on with its own type, because parseJsonText words a syntax error differently from
        // other failures of the library.
        throw e;
    }

private:
    // An event with exactly kMaxJsonDepth containers open still passes; one more throws.
    void checkDepth() const {
        if (open_.size() > static_cast<size_t>(kMaxJsonDepth))
            throw JsonShapeError{"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    // Puts a value where the next one goes: the root, the end of the open array or the member
    // whose key came last.
    template <class V>
    Json* place(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        // The pointers in open_ stay valid while in use: new elements go only into the innermost
        // container, so no list holding an open container grows and moves it.
        Json& top = *open_.back();
        if (top.is_array()) {
            Json::array_t& array = top.get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *member_ = Json(std::forward<V>(v));
        return member_;
    }
    template <class V>
    bool value(V&& v) {
        checkDepth();
        place(std::forward<V>(v));
        return true;
    }
    bool open(Json::value_t kind) {
        checkDepth();
        // A Json made from a value_t is an empty container of that kind. It is put into its parent
        // first, then filled in place through this pointer.
        open_.push_back(place(kind));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> open_;  // the containers being filled, outermost first
    Json* member_ = nullptr;
};

}  // namespace

// On success out receives the whole document; on failure it keeps its old value and err says why,
// starting with displayName. JsonShapeError is no std::exception and needs its own handler, and
// parse_error has to be caught before its base class.
bool parseJsonText(const std::string& text, const std::string& displayName, Json& out, std::string& err) {
    try {
        Json doc;
        CheckedDocument builder(doc);
        Json::sax_parse(text, &builder);
        out = std::move(doc);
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

namespace {
// The whole text of a data file, refused when it is no regular file or too large.
bool readDataFile(const std::string& path, std::string& text, std::string& err) {
    // With an error code given, the filesystem calls report trouble here instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        err = path + ": no such file";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // ec is looked at first, since the size means nothing when the call failed.
    if (ec || size > kMaxDataFileBytes) {
        err = path + (ec ? ": cannot read the file size" : ": larger than 16 MB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = path + ": cannot open";
        return false;
    }
    // Read in one piece at the size asked; a file that changed meanwhile is read to its end.
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the text to what was really read, in case the file became shorter after its size was
    // taken.
    text.resize(static_cast<size_t>(in.gcount()));
    // A short read has already reached the end, so peek gives eof. Anything else means the file
    // grew, and the remainder is appended.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    if (in.bad()) {
        err = path + ": cannot read";
        return false;
    }
    return true;
}

// The texts of the scene files kept with their documents, at most this much of them.
constexpr size_t kMaxCachedSceneText = 2u << 20;
}  // namespace

bool readJsonFile(const std::string& path, Json& out, std::string& err) {
    std::string text;
    return readDataFile(path, text, err) && parseJsonText(text, path, out, err);
}

// The file is read on every call and only the parsing is saved, so an edited scene is noticed by
// its text. Gives null with err set on failure. The result is shared, so a caller's document
// survives its removal from the cache.
std::shared_ptr<const Json> Assets::sceneDocument(const std::string& path, std::string& err) const {
    std::string text;
    if (!readDataFile(path, text, err)) return nullptr;
    // Serves as a clock: a higher lastRead means a more recent read.
    ++sceneReads_;
    auto cached = sceneDocuments_.find(path);
    if (cached != sceneDocuments_.end() && cached->second.text == text) {
        cached->second.lastRead = sceneReads_;
        return cached->second.doc;
    }
    auto doc = std::make_shared<Json>();
    // A text that does not parse leaves the path's older entry untouched.
    if (!parseJsonText(text, path, *doc, err)) return nullptr;
    CachedDocument& entry = sceneDocuments_[path];
    // Counted before the next line moves both texts. A new entry starts empty and adds its full
    // size; 300 bytes replacing 500 lower the total by 200.
    cachedSceneText_ += text.size() - entry.text.size();
    entry = {std::move(text), doc, sceneReads_};
    // The least recently read go first when the texts kept grow too large.
    while (cachedSceneText_ > kMaxCachedSceneText && sceneDocuments_.size() > 1) {
        // The entry just stored has the highest lastRead, so it is never the one removed while
        // another is left. A single document over the limit stays.
        auto oldest = sceneDocuments_.begin();
        for (auto it = sceneDocuments_.begin(); it != sceneDocuments_.end(); ++it)
            if (it->second.lastRead < oldest->second.lastRead) oldest = it;
        cachedSceneText_ -= oldest->second.text.size();
        sceneDocuments_.erase(oldest);
    }
    return doc;
}

Assets::Assets(std::string root) : root_(std::move(root)) {}

std::string Assets::path(const std::string& relative) const { return root_ + "/" + relative; }

bool Assets::isScenePath(const std::string& nameOrPath) {
    const std::string ext = ".json";
    return nameOrPath.find('/') != std::string::npos ||
           (nameOrPath.size() >= ext.size() && nameOrPath.compare(nameOrPath.size() - ext.size(), ext.size(), ext) == 0);
}

// "menu" becomes scenes/menu.json under the root. A name with a slash or ending in ".json" is used
// as it stands, without the root.
std::string Assets::scenePath(const std::string& nameOrPath) const {
    return isScenePath(nameOrPath) ? nameOrPath : path("scenes/" + nameOrPath + ".json");
}

// Null for an unknown name. The pointer does not outlast the next successful loadMaterials, which
// replaces the table.
const Material* Assets::material(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

namespace {
// The one list or table a catalogue file holds, with notes allowed beside it.
const Json* catalogueBody(const Json& doc, const std::string& file, const char* key, bool wantArray, std::string& err) {
    if (!doc.is_object()) {
        err = file + ": expected a JSON object";
        return nullptr;
    }
    // Reports a misspelt key by name, which would otherwise show up only as the expected one being
    // absent.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != key && !isNoteKey(it.key())) {
            err = file + ": unknown key \"" + it.key() + "\" (expected \"" + key + "\")";
            return nullptr;
        }
    }
    auto body = doc.find(key);
    if (body == doc.end() || (wantArray ? !body->is_array() : !body->is_object())) {
        err = file + ": \"" + key + "\" must be " + (wantArray ? "a list" : "an object");
        return nullptr;
    }
    // Points into doc, so the caller has to keep the document alive while using it.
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
        // insert reports false in second when the name is already in the set.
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
        if (isNoteKey(it.key())) continue;
        Material m;
        std::string why;
        if (!it->is_object() || !FieldCodec<Material>::load(m, *it, noRefs, why)) {
            // why is still empty when the entry is no object, since the codec was not called; the
            // message then shows the expected form.
            err = file + ": material \"" + it.key() + "\": " +
                  (why.empty() ? "expected {\"color\":..,\"texture\":..,\"offset\":..}" : why);
            return false;
        }
        // The name comes from the table's key, set after the codec has filled the other values.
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
        if (isNoteKey(it.key())) continue;
        const Json& clip = *it;
        // For a clip that is no object this end() is only a placeholder; the condition below tests
        // is_object before it looks at length.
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
    // Reached only when every clip has passed, so one bad length keeps the whole file out of the
    // shared catalogue.
    for (auto& [name, seconds] : lengths) catalogue.add(name, seconds);
    return true;
}

// Results of the steps before a failing one stay loaded.
bool Assets::load(std::string& err) {
    return loadBuildList(err) && loadMaterials(err) && loadSounds(err) && TextTable::instance().load(root_, err);
}

void installSceneLoader(World& world, Assets& assets) {
    world.setBuildList(assets.buildList());
    // The builder holds assets by reference and uses it at each scene load, so assets must live as
    // long as the world can load scenes.
    world.setSceneBuilder([&assets](World& w, const std::string& scene, std::string& err) {
        return loadSceneFile(w, assets, scene, err);
    });
}

}  // namespace kv
