/*
 * Turns a scene file and the fragments it includes into objects of a World. A build reads the
 * files first, depth first through their includes, then makes the templates, then the scene's
 * objects, and reads component field values last, so that a reference can name an object written
 * further down or in another file. An instance is made by running its template's JSON over the new
 * object and then its own entry, so later values override earlier ones. Mistakes are gathered with
 * file and place and reported together, and the World's activation is held until the build has
 * ended without one.
 */
#include "scene_loader.h"

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "assets.h"
#include "audio.h"
#include "fields.h"
#include "json.h"
#include "world.h"

namespace kv {

namespace {

// A template that instances itself through its children is caught as a cycle; these bound what a
// legal but runaway file (templates nested many times over) can make the loader do.
constexpr size_t kMaxObjects = 20000;
// Errors past this number are still collected, but the message just counts them: 23 errors give 20
// lines and then "... and 3 more errors".
constexpr size_t kMaxReportedErrors = 20;

// Empty parts are kept: "a//b" gives "a", "", "b", and an empty path gives one empty part. The
// result therefore has at least one element, which callers rely on when they use path[0] or
// path.back().
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The map is a local static, made on first use, so a list can be defined from the start-up code of
// another source file whatever order those run in.
std::map<std::string, FragmentList>& fragmentLists() {
    static std::map<std::string, FragmentList> lists;
    return lists;
}

// Owns a share of the parsed document. Entries and pending fields hold bare pointers into it and
// to the path, so a SourceFile must stay where it is until the build is over.
struct SourceFile {
    std::string path;  // as shown in messages
    std::shared_ptr<const Json> doc;
};

// An object or template as a scene file writes it, and the file it is in.
struct ObjectEntry {
    // Both pointers lead into a SourceFile held by SceneBuild and are not owned here.
    const Json* json;
    const std::string* file;
};

// A field value read once every object exists.
struct PendingField {
    // The component, value and file are borrowed, while the place and class name are copies, as
    // they are put together during the walk and gone by the time the value is read.
    Component* component;
    const FieldInfo* field;
    const Json* value;
    const std::string* file;
    std::string place;
    std::string className;
    ObjectRef scope;  // the object the component is on: references are looked up around it
};

// One load of one scene. The counters, name tables and errors build up as it goes and are not
// reset, so a SceneBuild serves a single run. It is also the LoadContext that field readers call
// back to resolve objects, materials and sounds.
class SceneBuild : public LoadContext {
public:
    SceneBuild(World& world, const Assets& assets) : world_(world), assets_(assets) {}

    // Returns true when no error was recorded, whatever step it came from, and leaves err
    // untouched then. On failure err holds the collected messages, one a line.
    bool run(const std::string& nameOrPath, std::string& err) {
        const std::string path = assets_.scenePath(nameOrPath);
        // For a path the scene's name is the file name without its extension, so
        // "levels/Intro.json" is scene "Intro". A "scene" key in that file has to agree with it.
        const std::string sceneName =
            Assets::isScenePath(nameOrPath) ? std::filesystem::path(nameOrPath).stem().string() : nameOrPath;
        std::vector<std::string> includeStack;
        // If a file could not be read or has a malformed top level, nothing is built, which keeps
        // follow-on errors such as missing templates out of the message.
        if (readFile(path, sceneName, includeStack, "")) {
            // All template names have to be known before the first object is made, because a
            // template may instance one that is defined after it or in another file.
            collectTemplates();
            for (const ObjectEntry& t : templateEntries_) buildTemplate(t);
            for (const ObjectEntry& o : objectEntries_) {
                std::vector<std::string> chain;
                buildObject(*o.json, *o.file, "", {}, false, chain);
            }
            loadFields();
        }
        if (errors_.empty()) return true;
        err.clear();
        for (size_t i = 0; i < errors_.size() && i < kMaxReportedErrors; ++i) err += (i ? "\n" : "") + errors_[i];
        if (errors_.size() > kMaxReportedErrors)
            err += "\n... and " + std::to_string(errors_.size() - kMaxReportedErrors) + " more errors";
        return false;
    }

    // ---- LoadContext

    ObjectRef resolveObject(const std::string& ref, std::string& err) override {
        // "template:NAME/PART" addresses the template itself. Other references are looked up by
        // name around the object that holds them.
        const std::string templatePrefix = "template:";
        if (ref.compare(0, templatePrefix.size(), templatePrefix) == 0) return resolveTemplatePart(ref.substr(templatePrefix.size()), err);
        std::vector<std::string> path = splitPath(ref);
        for (const std::string& p : path) {
            if (p.empty()) {
                err = "malformed object path \"" + ref + "\"";
                return {};
            }
        }
        // Set while loadFields reads a value. With no scope the lookup falls back to the first
        // match in scene order.
        GameObject* scope = scope_.get();
        // A part of a template looks among the parts of its own template first, so the template's
        // inner links stay inside it. If nothing there matches, the scene's objects are tried.
        if (scope && scope->isTemplate())
            if (ObjectRef r = nearest(templatePartsByName_, path, scope, true)) return r;
        if (ObjectRef r = nearest(sceneByName_, path, scope, false)) return r;
        err = (path.size() > 1 ? "no object at path \"" : "no object \"") + ref + "\" in the scene";
        return {};
    }

    bool resolveMaterial(const std::string& name, Material& out, std::string& err) override {
        if (const Material* m = assets_.material(name)) {
            out = *m;
            return true;
        }
        err = "unknown material \"" + name + "\" (not in materials.json)";
        return false;
    }

    bool knowsSound(const std::string& name) override { return SoundCatalogue::instance().has(name); }

private:
    // Records the mistake and returns, so the build goes on and one load can report many of them.
    // Callers have to skip the bad value themselves.
    void fail(const std::string& file, const std::string& place, const std::string& what) {
        std::string msg = file + ": " + (place.empty() ? "" : place + ": ") + what;
        // The same template text is read for the template and for each instance of it: say it once.
        if (seenErrors_.insert(msg).second) errors_.push_back(std::move(msg));
    }

    // ---- step 1a: files and includes

    static bool staysInAssets(const std::string& fragment) {
        // Looks at the first character, so the name must not be empty; readIncludes turns empty
        // names away before it asks. The loop below compares whole path parts: "ui/../x.json" is
        // refused, while "a..b.json" is an ordinary file name.
        if (fragment[0] == '/' || fragment[0] == '\\') return false;
        for (const auto& part : std::filesystem::path(fragment))
            if (part == "..") return false;
        return true;
    }

    // Reads one file and, through readIncludes, the fragments below it. includedFrom is empty for
    // the scene itself, which decides both how errors are worded and whether a "scene" key is
    // allowed.
    bool readFile(const std::string& path, const std::string& sceneName, std::vector<std::string>& includeStack,
                  const std::string& includedFrom) {
        std::error_code ec;
        // The canonical path is the file's identity, so "ui/hud.json" and "ui/./hud.json" count as
        // one file. If it cannot be worked out, the path as given is used.
        std::string key = std::filesystem::weakly_canonical(path, ec).string();
        if (ec) key = path;
        // This has to come before the readFiles_ test: a file on the include stack has already
        // been marked as read, and a cycle would pass there as a harmless repeat. If a.json
        // includes b.json and that includes a.json, the message shows "a.json -> b.json ->
        // a.json".
        for (size_t i = 0; i < includeStack.size(); ++i) {
            if (includeStack[i] != key) continue;
            std::string cycle;
            for (size_t j = i; j < includeStack.size(); ++j) cycle += shownPath_[includeStack[j]] + " -> ";
            fail(includedFrom, "include", "include cycle: " + cycle + path);
            return false;
        }
        if (!readFiles_.insert(key).second) return true;  // already part of the scene through another include
        shownPath_[key] = path;

        std::string err;
        std::shared_ptr<const Json> doc = assets_.sceneDocument(path, err);
        if (!doc) {
            // The message already names the file; an include also says where it was asked for.
            if (includedFrom.empty()) {
                // Bypasses fail(), which would put the file name in front a second time, but still
                // registers the message as seen.
                if (seenErrors_.insert(err).second) errors_.push_back(err);
            } else {
                fail(includedFrom, "include", err);
            }
            return false;
        }
        files_.push_back({path, std::move(doc)});
        // This reference is used again after the includes have been read, which append more files.
        // Adding at the end of a deque leaves references to its elements valid; a vector could
        // move them.
        const SourceFile& file = files_.back();
        const Json& d = *file.doc;
        if (!d.is_object()) {
            fail(path, "", "expected a JSON object with \"objects\", \"templates\" and \"include\"");
            return false;
        }
        bool ok = checkTopKeys(path, d, includedFrom.empty(), sceneName);
        if (auto inc = d.find("include"); inc != d.end()) {
            includeStack.push_back(key);
            // The call stands to the left of && so that it runs even if ok is already false. The
            // same order is used for the lists below and in readIncludes, so one bad part does not
            // hide the errors in the others.
            ok = readIncludes(path, *inc, sceneName, includeStack) && ok;
            includeStack.pop_back();
        }
        // A fragment's templates and objects come before those of the file that includes it.
        ok = collectList(file, "templates", templateEntries_) && ok;
        ok = collectList(file, "objects", objectEntries_) && ok;
        return ok;
    }

    // A file holds scene (a scene's own, naming it), include, templates and objects, and notes.
    bool checkTopKeys(const std::string& path, const Json& d, bool isScene, const std::string& sceneName) {
        bool ok = true;
        for (auto it = d.begin(); it != d.end(); ++it) {
            const std::string& k = it.key();
            if (isNoteKey(k) || k == "include" || k == "templates" || k == "objects") continue;
            // The key is optional, but when a scene has it, its value must match the name the
            // scene was loaded under. This catches a copied file whose name was not changed
            // inside.
            if (k == "scene" && isScene) {
                if (!it->is_string() || it->get<std::string>() != sceneName) {
                    fail(path, "scene", "is " + it->dump() + ", but this file is scene \"" + sceneName + "\"");
                    ok = false;
                }
                continue;
            }
            fail(path, "", "unknown key \"" + k + "\"" +
                               (k == "scene" ? " (a fragment has no scene name)" : " (expected scene, include, templates, objects)"));
            ok = false;
        }
        return ok;
    }

    // The fragments a file's "include" names, each read in turn (with the file on the include stack).
    bool readIncludes(const std::string& path, const Json& inc, const std::string& sceneName,
                      std::vector<std::string>& includeStack) {
        if (!inc.is_array()) {
            fail(path, "include", "expected a list of fragment paths, got " + inc.dump());
            return false;
        }
        bool ok = true;
        for (const Json& entry : inc) {
            if (!entry.is_string() || entry.get<std::string>().empty()) {
                fail(path, "include", "expected a fragment path (relative to the asset root), got " + entry.dump());
                ok = false;
                continue;
            }
            // Said before anything is opened: a scene reads fragments of the game's own assets
            // only. (A list the game defines names its fragments itself.)
            const std::string& name = entry.get<std::string>();
            // An entry starting with '@' names a list rather than a file and is resolved by
            // expandInclude, so the path test does not apply to it.
            if (name[0] != '@' && !staysInAssets(name)) {
                fail(path, "include", "\"" + name + "\" leaves the asset folder (a fragment path is relative to it, without ..)");
                ok = false;
                continue;
            }
            for (const std::string& fragment : expandInclude(name, path, ok))
                ok = readFile(fragment, sceneName, includeStack, path) && ok;
        }
        return ok;
    }

    // An include entry as the files to read: a fragment path, or the fragments of a list the game
    // defined ("@name").
    std::vector<std::string> expandInclude(const std::string& entry, const std::string& includedFrom, bool& ok) {
        if (entry[0] != '@') return {assets_.path(entry)};
        // The name is looked up without its '@': "@levels" finds the list defined as "levels".
        auto list = fragmentLists().find(entry.substr(1));
        if (list == fragmentLists().end()) {
            fail(includedFrom, "include", "no fragment list \"" + entry + "\" is defined by the game");
            ok = false;
            return {};
        }
        std::vector<std::string> paths;
        // The list function is called each time an include is expanded, so its answer may differ
        // from load to load. Absolute paths are taken as they are, and relative ones are put under
        // the asset root.
        for (const std::string& p : list->second())
            paths.push_back(std::filesystem::path(p).is_absolute() ? p : assets_.path(p));
        return paths;
    }

    // A missing key is an empty list, not an error. Items are not checked here; buildObject
    // reports one that is not an object.
    bool collectList(const SourceFile& file, const char* key, std::vector<ObjectEntry>& into) {
        auto list = file.doc->find(key);
        if (list == file.doc->end()) return true;
        if (!list->is_array()) {
            fail(file.path, key, "expected a list of objects, got " + list->dump());
            return false;
        }
        for (const Json& o : *list) into.push_back({&o, &file.path});
        return true;
    }

    void collectTemplates() {
        for (const ObjectEntry& t : templateEntries_) {
            auto name = t.json->is_object() ? t.json->find("name") : t.json->end();
            if (name == t.json->end() || !name->is_string() || name->get<std::string>().empty()) continue;  // reported when built
            // emplace keeps the entry already there, so instances use the first definition while
            // the second is reported.
            auto [it, fresh] = templates_.emplace(name->get<std::string>(), t);
            if (!fresh)
                fail(*t.file, "template:" + name->get<std::string>(),
                     "a template of this name is already defined in " + *it->second.file);
        }
    }

    // ---- step 1b: objects

    void buildTemplate(const ObjectEntry& t) {
        // The chain starts empty even though this is a template. Should template A hold a child
        // that instances A, expanding that child puts A on the chain, and meeting the same child
        // again inside it is reported as "A -> A".
        std::vector<std::string> chain;
        ObjectRef r = buildObject(*t.json, *t.file, "", {}, true, chain);
        if (GameObject* g = r.get()) templateRoots_.emplace(g->name, r);  // the first of a duplicated name
    }

    // The name an object entry gives, or its template's name for an instance without one.
    bool objectName(const Json& entry, const std::string& file, const std::string& parentPlace, std::string& name) {
        // Reports the problem itself and returns false, leaving the caller to drop the name or the
        // object. An instance without a name must point at a known template, since that is where
        // the name comes from.
        auto n = entry.find("name");
        if (n == entry.end()) {
            auto inst = entry.find("instance");
            if (inst != entry.end() && inst->is_string() && templates_.count(inst->get<std::string>())) {
                name = inst->get<std::string>();
                return true;
            }
            fail(file, parentPlace, "an object needs a \"name\"");
            return false;
        }
        if (!n->is_string() || n->get<std::string>().empty()) {
            fail(file, parentPlace, "name: expected a non-empty string, got " + n->dump());
            return false;
        }
        name = n->get<std::string>();
        if (name.find('/') != std::string::npos) {
            fail(file, parentPlace, "name \"" + name + "\" must not contain '/' (it separates object paths)");
            return false;
        }
        return true;
    }

    // Builds the place shown in messages, for example "Canvas/Play" in a scene or
    // "template:Burger/Patty" inside a template.
    static std::string childPlace(const std::string& parentPlace, const std::string& name, bool isTemplate) {
        if (parentPlace.empty()) return isTemplate ? "template:" + name : name;
        return parentPlace + "/" + name;
    }

    // chain: the templates being expanded around this object, to catch a template inside itself.
    ObjectRef buildObject(const Json& entry, const std::string& file, const std::string& parentPlace, ObjectRef parent,
                          bool isTemplate, std::vector<std::string>& chain) {
        // Makes an object with its whole subtree and returns an empty reference if the entry was
        // unusable, in which case its children are not made either.
        if (!entry.is_object()) {
            fail(file, parentPlace, "expected an object {\"name\": ..}, got " + entry.dump());
            return {};
        }
        std::string name;
        if (!objectName(entry, file, parentPlace, name)) return {};
        // Counts template parts as well as scene objects. The 20001st object reports the limit and
        // later ones return quietly, so the message appears once however many follow.
        if (++objectCount_ > kMaxObjects) {
            if (objectCount_ == kMaxObjects + 1)
                fail(file, childPlace(parentPlace, name, isTemplate),
                     "the scene makes more than " + std::to_string(kMaxObjects) + " objects");
            return {};
        }
        // The object is entered in the name table before its children are made. Each list in the
        // table is thus in creation order, parents before children, and nearest() depends on that
        // to find the first match in scene order.
        ObjectRef r = isTemplate ? world_.createTemplate(name, parent) : world_.create(name, parent);
        (isTemplate ? templatePartsByName_ : sceneByName_)[name].push_back(r);
        applyEntry(*r.get(), entry, file, childPlace(parentPlace, name, isTemplate), chain);
        return r;
    }

    // Applies an object entry to an object: its keys and components, then its children, each time
    // first those of the template it instances (recursively), then its own. Keys before children,
    // so an instance's own components are attached (and woken) before the template's children.
    void applyEntry(GameObject& go, const Json& entry, const std::string& file, const std::string& place,
                   std::vector<std::string>& chain) {
        applyKeys(go, entry, file, place, chain);
        applyChildren(go, entry, file, place, chain);
    }

    // The template an object entry instances, or null (reported) when it is missing or in a cycle.
    const ObjectEntry* instanced(const Json& entry, const std::string& file, const std::string& place,
                          const std::vector<std::string>& chain) {
        // Called twice for an entry, once for its keys and once for its children. Both calls
        // report the same problem with the same text, which fail() drops the second time.
        auto inst = entry.find("instance");
        if (inst == entry.end()) return nullptr;
        if (!inst->is_string()) {
            fail(file, place, "instance: expected a template name, got " + inst->dump());
            return nullptr;
        }
        const std::string& t = inst->get_ref<const std::string&>();
        auto it = templates_.find(t);
        if (it == templates_.end()) {
            fail(file, place, "instance: no template \"" + t + "\"");
            return nullptr;
        }
        // The chain holds the templates now being expanded, outermost first. With A and B on it,
        // an entry that instances A again is refused with "A -> B -> A"; without this test the
        // expansion would recurse until the object limit or the stack gave out.
        for (const std::string& c : chain) {
            if (c != t) continue;
            std::string cycle;
            for (const std::string& s : chain) cycle += s + " -> ";
            fail(file, place, "instance: template cycle " + cycle + t);
            return nullptr;
        }
        return &it->second;
    }

    // Recurses into the template before it looks at the entry's own keys, so the innermost
    // template is applied first and the entry itself last. A key the entry leaves out keeps what
    // the template gave.
    void applyKeys(GameObject& go, const Json& entry, const std::string& file, const std::string& place,
                   std::vector<std::string>& chain) {
        static const std::set<std::string> known = {"name",  "tag",   "layer",      "active",   "position",
                                                     "rotation", "scale", "components", "children", "instance"};
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!isNoteKey(it.key()) && !known.count(it.key()))
                fail(file, place, "unknown key \"" + it.key() + "\"");

        if (const ObjectEntry* t = instanced(entry, file, place, chain)) {
            const std::string& name = entry["instance"].get_ref<const std::string&>();
            // Slots are reused, so the index alone may still carry the names of an object that is
            // gone. A different generation means exactly that, and the list starts afresh.
            auto& alias = aliases_[go.ref().index];
            if (alias.first != go.ref().generation) alias = {go.ref().generation, {}};
            alias.second.push_back(name);
            chain.push_back(name);
            // The place switches to the template's, since the text being read is the template's. A
            // mistake in it then gives the same message for each instance and is shown once.
            applyKeys(go, *t->json, *t->file, "template:" + name, chain);
            chain.pop_back();
        }

        // Nested templates have already written their own names here, so the entry's name goes on
        // last and ends up the same as the one the object was registered under in buildObject.
        std::string name;
        if (entry.contains("name") && objectName(entry, file, place, name)) go.name = name;
        if (auto tag = entry.find("tag"); tag != entry.end()) {
            if (tag->is_string())
                go.tag = tag->get<std::string>();
            else
                fail(file, place, "tag: expected a string, got " + tag->dump());
        }
        if (auto layer = entry.find("layer"); layer != entry.end()) {
            // The range is tested on the wide integer before it is narrowed to int. A number
            // written as 3.0 is a float in JSON and is refused.
            if (layer->is_number_integer() && layer->get<long long>() >= 0 && layer->get<long long>() <= 31)
                go.layer = layer->get<int>();
            else
                fail(file, place, "layer: expected a whole number from 0 to 31, got " + layer->dump());
        }
        if (auto active = entry.find("active"); active != entry.end()) {
            if (active->is_boolean())
                go.setActive(active->get<bool>());
            else
                fail(file, place, "active: expected true or false, got " + active->dump());
        }
        // Transform values are set at once, not queued like component fields, because a vector
        // refers to no other object.
        applyVec3(entry, "position", file, place, go, &Transform::setLocalPosition);
        applyVec3(entry, "rotation", file, place, go, &Transform::setLocalEulerAngles);
        applyVec3(entry, "scale", file, place, go, &Transform::setLocalScale);
        if (auto comps = entry.find("components"); comps != entry.end()) applyComponents(go, *comps, file, place);
    }

    // The template's children are made first, then the entry's own. Own children are added and not
    // merged: one with the name of a template's child becomes a second object beside it.
    void applyChildren(GameObject& go, const Json& entry, const std::string& file, const std::string& place,
                       std::vector<std::string>& chain) {
        if (const ObjectEntry* t = instanced(entry, file, place, chain)) {  // problems were told by applyKeys
            const std::string& name = entry["instance"].get_ref<const std::string&>();
            chain.push_back(name);
            applyChildren(go, *t->json, *t->file, "template:" + name, chain);
            // Taken off before the entry's own children are built, because those are not inside
            // the template. An instance of Box may therefore have a child of its own that is
            // another Box.
            chain.pop_back();
        }
        auto kids = entry.find("children");
        if (kids == entry.end()) return;
        if (!kids->is_array()) {
            fail(file, place, "children: expected a list of objects, got " + kids->dump());
            return;
        }
        for (const Json& child : *kids) buildObject(child, file, place, go.ref(), go.isTemplate(), chain);
    }

    // The setter is called only if the whole value was read, so a bad vector leaves the transform
    // as it was.
    void applyVec3(const Json& entry, const char* key, const std::string& file, const std::string& place, GameObject& go,
                   void (Transform::*set)(const Vec3&)) {
        auto v = entry.find(key);
        if (v == entry.end()) return;
        Vec3 value;
        std::string why;
        if (FieldCodec<Vec3>::load(value, *v, *this, why))
            (go.transform.*set)(value);
        else
            fail(file, place, std::string(key) + ": " + why);
    }

    void applyComponents(GameObject& go, const Json& comps, const std::string& file, const std::string& place) {
        if (!comps.is_object()) {
            fail(file, place, "components: expected {\"ClassName\": {fields}, ..}, got " + comps.dump());
            return;
        }
        for (auto it = comps.begin(); it != comps.end(); ++it) {
            const std::string& cls = it.key();
            if (isNoteKey(cls)) continue;
            // The class must be registered and have a create function; one without it cannot be
            // attached. A bad component is skipped and the remaining ones are still applied.
            const ClassInfo* info = ClassRegistry::instance().find(cls);
            if (!info) {
                fail(file, place, "unknown component \"" + cls + "\"");
                continue;
            }
            if (!info->create) {
                fail(file, place, cls + ": cannot be put on an object (it only holds static fields or is abstract)");
                continue;
            }
            if (!it->is_object()) {
                fail(file, place, cls + ": expected an object of fields, got " + it->dump());
                continue;
            }
            // An instance's override of a template's component sets fields on the same component.
            Component* c = nullptr;
            for (auto& existing : go.components())
                if (&existing->classInfo() == info) c = existing.get();
            if (!c) c = &go.attach(info->create());
            // Ordinary fields are merely queued here, while "enabled" takes effect at once.
            for (auto f = it->begin(); f != it->end(); ++f) applyField(*c, *info, f.key(), *f, file, place, go);
        }
    }

    // Tries the key as an object field, then as the enabled switch, then as a static field, and
    // otherwise reports it with the names the class does have.
    void applyField(Component& c, const ClassInfo& info, const std::string& key, const Json& value,
                    const std::string& file, const std::string& place, GameObject& go) {
        if (isNoteKey(key)) return;
        const std::string where = info.name + "." + key;
        if (const FieldInfo* f = info.field(key)) {
            // The addresses of value and file are kept until loadFields, so both must refer into
            // the documents in files_ and not to temporaries. A template's fields are queued
            // before those of the instance, and queue order is what makes the override win.
            pending_.push_back({&c, f, &value, &file, place, info.name, go.ref()});
            return;
        }
        if (key == "enabled") {  // the component's own switch, unless the class has a field of that name
            if (value.is_boolean())
                c.setEnabled(value.get<bool>());
            else
                fail(file, place, where + ": expected true or false, got " + value.dump());
            return;
        }
        if (info.staticField(key)) {
            fail(file, place, where + ": is a static field; a scene sets only the fields of its objects");
            return;
        }
        std::string fields;
        for (const FieldInfo* f : info.allFields()) fields += (fields.empty() ? "" : ", ") + f->name;
        fail(file, place, where + ": unknown field" + (fields.empty() ? " (the class has none)" : " (fields: " + fields + ")"));
    }

    // ---- step 2: field values

    void loadFields() {
        // Runs once all objects exist, in the order the fields were queued. A template's value of
        // 5 and an instance's 8 for the same field are both loaded, 5 first, so 8 stays. A failed
        // value does not stop the others.
        for (const PendingField& p : pending_) {
            scope_ = p.scope;
            std::string why;
            if (!p.field->load(p.component, *p.value, *this, why))
                fail(*p.file, p.place, p.className + "." + p.field->name + ": " + (why.empty() ? "cannot be read" : why));
        }
        scope_ = {};
    }

    // ---- reference lookup

    ObjectRef resolveTemplatePart(const std::string& ref, std::string& err) {
        // The first part picks the template and each further part steps to a direct child of that
        // name, the first one if several share it. "template:Burger" alone gives the root.
        std::vector<std::string> path = splitPath(ref);
        auto root = templateRoots_.find(path[0]);
        if (root == templateRoots_.end()) {
            err = "no template \"" + path[0] + "\"";
            return {};
        }
        GameObject* at = root->second.get();
        for (size_t i = 1; at && i < path.size(); ++i) {
            GameObject* next = nullptr;
            for (ObjectRef k : at->transform.children())
                if (GameObject* g = k.get(); g && g->name == path[i]) {
                    next = g;
                    break;
                }
            at = next;
        }
        if (!at) {
            err = "template \"" + path[0] + "\" has no part \"" + ref.substr(path[0].size() + 1) + "\"";
            return {};
        }
        return at->ref();
    }

    // An instance's root also answers to the names of the templates it was made from, for
    // references written inside those templates ("Patty" in a part of the instance "Patty1").
    bool answersTo(GameObject* g, const std::string& name, const std::vector<GameObject*>& scopeChain) const {
        if (g->name == name) return true;
        auto a = aliases_.find(g->ref().index);
        if (a == aliases_.end() || a->second.first != g->ref().generation) return false;
        // The template's name counts only for objects on the way up from the reference. Elsewhere
        // in the scene "Patty" does not find "Patty1", which has to be called by its own name.
        bool inScope = false;
        for (GameObject* s : scopeChain) inScope = inScope || s == g;
        if (!inScope) return false;
        for (const std::string& t : a->second.second)
            if (t == name) return true;
        return false;
    }

    // Compares from the last part upwards through the parents. The path may start anywhere in the
    // tree: "Panel/Button" matches Canvas/Panel/Button, but not Panel/Row/Button, as no level may
    // be left out.
    bool matchesPath(GameObject* g, const std::vector<std::string>& path, const std::vector<GameObject*>& scopeChain) const {
        for (size_t i = path.size(); i-- > 0;) {
            if (!g || !answersTo(g, path[i], scopeChain)) return false;
            // Climbs only while parts remain. Going past a root gives null, which fails the test
            // at the top of the next round.
            if (i > 0) g = g->transform.parent().get();
        }
        return true;
    }

    // The object named by the path that is nearest to the scope: in the scope's own subtree first,
    // then its parent's, and so on up to its root; then (unless onlyNearScope) the first in scene
    // order. Objects are made depth first, so creation order within a subtree is file order.
    ObjectRef nearest(const std::unordered_map<std::string, std::vector<ObjectRef>>& byName,
                      const std::vector<std::string>& path, GameObject* scope, bool onlyNearScope) const {
        // Positions in this chain are the measure of nearness: 0 is the scope, 1 its parent, and
        // so on up. With no scope the chain is empty and nothing counts as near.
        std::vector<GameObject*> scopeChain;
        for (GameObject* a = scope; a; a = a->transform.parent().get()) scopeChain.push_back(a);
        ObjectRef best;
        // SIZE_MAX stands for an object that shares no ancestor with the scope.
        size_t bestLevel = SIZE_MAX;
        // The scope and its ancestors, by an instance's template name.
        for (size_t i = 0; i < scopeChain.size() && !best; ++i)
            if (scopeChain[i]->isTemplate() == onlyNearScope && scopeChain[i]->name != path.back() &&
                matchesPath(scopeChain[i], path, scopeChain)) {
                best = scopeChain[i]->ref();
                bestLevel = i;
            }
        // The table is keyed by own names, so objects matched by a template's name have to be
        // found by the loop above. What it found competes below with the level it was given.
        auto found = byName.find(path.back());
        if (found == byName.end()) return best;
        for (ObjectRef r : found->second) {
            GameObject* g = r.get();
            if (!g || !matchesPath(g, path, scopeChain)) continue;
            // The level is that of the closest ancestor the object shares with the scope. From
            // Patty1/Bun/Icon the chain is Icon, Bun, Patty1, so Patty1/Label gets level 2 and
            // Patty2/Label, in another tree, none.
            size_t level = SIZE_MAX;
            for (GameObject* a = g; a && level == SIZE_MAX; a = a->transform.parent().get())
                for (size_t i = 0; i < scopeChain.size(); ++i)
                    if (scopeChain[i] == a) {
                        level = i;
                        break;
                    }
            // The strict comparison keeps the earlier of two equally near objects. The second half
            // accepts the first unrelated object as a stopgap, which a nearer one may still
            // replace: levels none, 2, 2, 1 select the first, second and fourth in turn.
            if (level < bestLevel || (!best && !onlyNearScope)) {
                best = r;
                bestLevel = level;
            }
            // Nothing can be nearer than the scope's own subtree, so the search ends here.
            if (bestLevel == 0) break;
        }
        return bestLevel == SIZE_MAX && onlyNearScope ? ObjectRef{} : best;
    }

    World& world_;
    const Assets& assets_;
    std::deque<SourceFile> files_;  // a deque: entries and pending fields point into the documents
    // Canonical paths of files already started, so a fragment reached through two includes adds
    // its objects once.
    std::set<std::string> readFiles_;
    // From canonical path to the path as it was asked for, used to word include cycles.
    std::map<std::string, std::string> shownPath_;
    std::vector<ObjectEntry> templateEntries_;
    std::vector<ObjectEntry> objectEntries_;
    std::map<std::string, ObjectEntry> templates_;
    // The built root of each template, where "template:" references start. templates_ above holds
    // the JSON that instances are made from.
    std::map<std::string, ObjectRef> templateRoots_;
    std::unordered_map<std::string, std::vector<ObjectRef>> sceneByName_;
    std::unordered_map<std::string, std::vector<ObjectRef>> templatePartsByName_;
    std::unordered_map<uint32_t, std::pair<uint32_t, std::vector<std::string>>> aliases_;  // by slot: generation, names
    std::vector<PendingField> pending_;
    size_t objectCount_ = 0;
    // The object whose field is being read; empty outside loadFields.
    ObjectRef scope_;
    std::vector<std::string> errors_;
    std::set<std::string> seenErrors_;
};

}  // namespace

// Each hold of activation is ended by one of two calls: released after a clean build, discarded
// after errors or an exception. A return added between them would have to keep that pairing.
bool loadSceneFile(World& world, const Assets& assets, const std::string& nameOrPath, std::string& err) {
    world.holdActivation();
    bool ok = false;
    try {
        // Lives inside the try block, so the build and its hold on the documents are gone before
        // activation is released.
        SceneBuild build(world, assets);
        ok = build.run(nameOrPath, err);
    } catch (const std::exception& e) {
        // A field reader of a game class may throw on a value it did not expect.
        err = assets.scenePath(nameOrPath) + ": cannot be loaded: " + e.what();
    }
    if (!ok) {
        world.discardHeldActivation();
        return false;
    }
    world.releaseActivation();
    return true;
}

// Defining a name again replaces the earlier list. It has to be done before a scene that includes
// "@name" is loaded, or that include is reported as undefined.
void defineFragmentList(const std::string& name, FragmentList paths) { fragmentLists()[name] = std::move(paths); }

}  // namespace kv
