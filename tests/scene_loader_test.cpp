// The scene file loader: a fixture scene with templates, instances, an include and forward
// references, and a table of broken files, each of which must be refused with a message that
// names the file and the place, leaving no object behind and running no hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "../fuzz/scene_input.h"

namespace fs = std::filesystem;

namespace {

// Carries one bound field of each kind the scenes use: plain values, object and component
// references, a list, a template reference and sound clips. The members that are not bound record
// what the hook saw, so a test can check both what was loaded and when.
class LoaderProbe : public kv::Component {
    KV_COMPONENT(LoaderProbe)
public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    kv::ObjectRef target;
    std::vector<kv::ObjectRef> targets;
    // Points at a template, not a scene object. Scene files write such a reference with a
    // "template:" prefix, as in "template:Ghost".
    kv::ObjectRef prefab;
    kv::SoundClip sound;
    kv::SoundClip _sound;  // a field whose name starts as the old notes did
    // The file names an object here, and the load is refused when that object carries no
    // LoaderProbe. The tests read the object behind it through peer.object.
    kv::CompRef<LoaderProbe> peer;
    static int shared;

    // What the hooks saw.
    static std::vector<std::string> awakeOrder;
    // Stays -1 until awake() runs, so -1 in a test means the hook never ran on this object.
    int countAtAwake = -1;
    bool sawLaterObject = false;

    // The strings are the keys a scene file uses under "LoaderProbe". Renaming one breaks the
    // fixture scene and the expected messages, which spell them out.
    static void bindFields(kv::FieldBinder<LoaderProbe>& b) {
        b.field("count", &LoaderProbe::count)
            .field("speed", &LoaderProbe::speed)
            .field("flag", &LoaderProbe::flag)
            .field("label", &LoaderProbe::label)
            .field("target", &LoaderProbe::target)
            .field("targets", &LoaderProbe::targets)
            .field("prefab", &LoaderProbe::prefab)
            .field("sound", &LoaderProbe::sound)
            .field("_sound", &LoaderProbe::_sound)
            .field("peer", &LoaderProbe::peer);
        // Bound as static so that the name is known but not settable: a scene that gives "shared"
        // gets "is a static field" instead of "unknown field".
        b.staticField("shared", &LoaderProbe::shared);
    }
    // Copies the state at the moment of the call. Checking the fields after the load could not
    // tell whether they were set before or after the hook.
    void awake() override {
        awakeOrder.push_back(gameObject().name);
        countAtAwake = count;
        // In the Kitchen scene Patty1 comes after Grill, so this is true on Grill only if the
        // whole scene exists before the first hook runs.
        sawLaterObject = kv::find("Patty1") != nullptr;
    }
};
KV_REGISTER_COMPONENT(LoaderProbe)
int LoaderProbe::shared = 0;
// Shared by every probe in the process and so by all tests. It outlives each world, which is why
// LoadedWorld clears it.
std::vector<std::string> LoaderProbe::awakeOrder;

std::string fixtureRoot() { return std::string(KV_TEST_DIR) + "/fixtures/loader"; }

// A world wired to the assets under one root, ready for loadSceneNow(). Build it before the load
// whose hooks are checked, because the constructor empties the shared awake record. Two loads
// through the same object add to the same record.
struct LoadedWorld {
    kv::World world;
    kv::Assets assets;
    explicit LoadedWorld(const std::string& root) : assets(root) {
        std::string err;
        // ASSERT macros return from the enclosing function and cannot be used in a constructor.
        // This records the failure and goes on, so the test body still runs.
        if (!assets.load(err)) ADD_FAILURE() << err;
        kv::installSceneLoader(world, assets);
        LoaderProbe::awakeOrder.clear();
    }
};

// Finds an object by path from a root. "Hud/Score" splits at index 3 into the root "Hud" and the
// rest "Score", which the root's transform looks up. "Grill" has no slash, so substr(0, npos) is
// the whole name and the root itself is returned. Gives null when no root matches.
kv::GameObject* at(kv::World& w, const std::string& path) {
    size_t slash = path.find('/');
    kv::GameObject* root = nullptr;
    // Only objects without a parent count as roots, so a child's bare name finds nothing. Among
    // roots of the same name the first in scene order wins.
    for (kv::GameObject* g : w.sceneObjects())
        if (!g->transform.parent() && g->name == path.substr(0, slash)) root = root ? root : g;
    // Must come before the substr below: with no slash, slash + 1 wraps to 0 and the root's own
    // name would be looked up among its children.
    if (!root || slash == std::string::npos) return root;
    return root->transform.find(path.substr(slash + 1));
}

// Copies the names in order, so the result can still be compared after the objects have been
// replaced by another load.
std::vector<std::string> names(const std::vector<kv::GameObject*>& objects) {
    std::vector<std::string> out;
    for (kv::GameObject* g : objects) out.push_back(g->name);
    return out;
}

// Checks the values in memory against the fixture's Kitchen scene, so a change to the fixture
// files has to be matched here. The exact object order is part of what is tested.
TEST(SceneLoader, BuildsTheFixtureSceneWithIncludesTemplatesAndForwardReferences) {
    LoadedWorld lw(fixtureRoot());
    kv::World& w = lw.world;
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("Kitchen", err)) << err;

    // The fragment's objects come first; an instance brings its template's children, then its own.
    EXPECT_EQ(names(w.sceneObjects()),
              (std::vector<std::string>{"Hud", "Score", "Grill", "Patty1", "Sizzle", "Extra", "Counter"}));

    kv::GameObject* grill = at(w, "Grill");
    // Asserted, not expected, because the lines after it dereference the pointer.
    ASSERT_TRUE(grill);
    EXPECT_EQ(grill->tag, "grill");
    EXPECT_EQ(grill->layer, 3);
    EXPECT_EQ(grill->transform.localPosition(), kv::Vec3(1, 2, 0));
    EXPECT_EQ(grill->transform.localEulerAngles(), kv::Vec3(0, 0, 90));
    EXPECT_EQ(grill->transform.localScale(), kv::Vec3(2, 2, 2));
    auto* probe = grill->getComponent<LoaderProbe>();
    ASSERT_TRUE(probe);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->sound.name, "sizzle");
    // Forward references: to an object later in the file, and to an inactive one.
    EXPECT_EQ(probe->target, at(w, "Counter")->ref());
    // The size is asserted before the entries are indexed. The list keeps three entries although
    // only two point at objects: the last one is an empty reference that still holds its place.
    ASSERT_EQ(probe->targets.size(), 3u);
    EXPECT_EQ(probe->targets[0], at(w, "Counter")->ref());
    EXPECT_EQ(probe->targets[1], at(w, "Hud/Score")->ref());
    EXPECT_FALSE(probe->targets[2]);
    // The reference is to a component, but what is compared is the object that carries it.
    EXPECT_EQ(probe->peer.object, at(w, "Patty1")->ref());
    EXPECT_EQ(probe->prefab, w.findTemplate("Burger")->ref());
    auto* renderer = grill->getComponent<kv::Renderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->material.name, "Hot");
    EXPECT_EQ(renderer->material.color, (kv::Color{1, 0.4f, 0.1f, 1}));
    EXPECT_EQ(renderer->shownLook(), "embers");
    EXPECT_EQ(renderer->sortingOrder, 2);
    EXPECT_EQ(at(w, "Hud/Score")->getComponent<LoaderProbe>()->target, grill->ref());

    // The instance: the template's tag and values, the override on top, references to its own parts.
    kv::GameObject* patty = at(w, "Patty1");
    EXPECT_EQ(patty->tag, "piece");
    auto* pattyProbe = patty->getComponent<LoaderProbe>();
    // The instance's own value. The Patty template holds 1, which Burger, built on the same
    // template, still shows in the next test.
    EXPECT_EQ(pattyProbe->count, 5);
    EXPECT_EQ(pattyProbe->label, "raw");
    kv::GameObject* sizzle = at(w, "Patty1/Sizzle");
    ASSERT_TRUE(sizzle);
    // An inactive object is still built and can be found and referred to. Only its hook is held
    // back, which is why "Sizzle" is missing from the awake order below.
    EXPECT_FALSE(sizzle->activeSelf());
    // The instance must point at its own Sizzle. Three objects of that name exist after this load,
    // one here and two among the templates, so comparing names would prove nothing and the
    // references are compared.
    EXPECT_EQ(pattyProbe->target, sizzle->ref());
    EXPECT_EQ(sizzle->getComponent<LoaderProbe>()->target, patty->ref());  // "Patty" inside the template
    EXPECT_TRUE(at(w, "Patty1/Extra"));
    ASSERT_TRUE(patty->getComponent<kv::AudioSource>());
    // The component is present but switched off, which is separate from the object being inactive:
    // Patty1 itself wakes.
    EXPECT_FALSE(patty->getComponent<kv::AudioSource>()->enabled());

    // Hooks ran once everything was built: fields were set, later objects existed, inactive ones slept.
    EXPECT_EQ(LoaderProbe::awakeOrder, (std::vector<std::string>{"Score", "Grill", "Patty1"}));
    // The hook already saw the override 5 and not the template's 1, so overrides are applied
    // before any hook runs.
    EXPECT_EQ(pattyProbe->countAtAwake, 5);
    EXPECT_TRUE(probe->sawLaterObject);
    // Counter is the inactive target of Grill's forward reference. Its probe exists, but the hook
    // never ran, so the starting value is left.
    EXPECT_EQ(at(w, "Counter")->getComponent<LoaderProbe>()->countAtAwake, -1);

    // Templates are not scene objects and are never found by name.
    EXPECT_EQ(w.find("Burger"), nullptr);
    // Children of templates are listed too. Sizzle appears twice because Patty and Burger, which
    // is made from Patty, each have their own copy.
    EXPECT_EQ(names(w.templates()), (std::vector<std::string>{"Star", "Patty", "Sizzle", "Burger", "Sizzle", "Bun"}));
}

// Burger is itself an instance of the template Patty with parts added. Cloning it at run time must
// redirect references that point inside the tree and leave those that point outside it alone.
TEST(SceneLoader, TemplateOfATemplateClonesWithReferencesToTheClonesOwnParts) {
    LoadedWorld lw(fixtureRoot());
    kv::World& w = lw.world;
    std::string err;
    ASSERT_TRUE(w.loadSceneNow("Kitchen", err)) << err;
    kv::GameObject* burger = w.findTemplate("Burger");
    ASSERT_TRUE(burger);
    auto* tp = burger->getComponent<LoaderProbe>();
    EXPECT_EQ(tp->label, "burger");
    EXPECT_EQ(tp->count, 1);  // from Patty
    EXPECT_EQ(tp->prefab, w.findTemplate("Star")->ref());
    kv::GameObject* templSizzle = burger->transform.find("Sizzle");
    // Already redirected once while loading: Burger's target is Burger's Sizzle and not the one
    // under Patty.
    EXPECT_EQ(tp->target, templSizzle->ref());

    kv::ObjectRef clone = w.instantiate(burger->ref(), {3, 0, 0});
    ASSERT_TRUE(clone);
    auto* cp = clone->getComponent<LoaderProbe>();
    kv::GameObject* cloneSizzle = clone->transform.find("Sizzle");
    kv::GameObject* cloneBun = clone->transform.find("Bun");
    ASSERT_TRUE(cloneSizzle && cloneBun);
    // If the clone kept the template's reference, it would act on the template's Sizzle, which is
    // not in the scene.
    EXPECT_EQ(cp->target, cloneSizzle->ref());
    // The opposite direction, from a child up to the root of the clone.
    EXPECT_EQ(cloneSizzle->getComponent<LoaderProbe>()->target, clone);
    // From one child to another through a component reference, so redirecting must cover that kind
    // of reference as well as plain ones.
    EXPECT_EQ(cloneBun->getComponent<LoaderProbe>()->peer.object, cloneSizzle->ref());
    EXPECT_EQ(cp->prefab, w.findTemplate("Star")->ref());  // outside the tree: kept as it is
    // The hook has run by the time instantiate() returns, and the fields were copied before it
    // ran.
    EXPECT_EQ(cp->countAtAwake, 1);
}

// A second load must replace the first and not add to it. Templates are counted as well: six as
// before, where leftovers would give twelve.
TEST(SceneLoader, ReloadGivesTheSameScene) {
    LoadedWorld lw(fixtureRoot());
    std::string err;
    ASSERT_TRUE(lw.world.loadSceneNow("Kitchen", err)) << err;
    auto first = names(lw.world.sceneObjects());
    ASSERT_TRUE(lw.world.loadSceneNow("Kitchen", err)) << err;
    EXPECT_EQ(names(lw.world.sceneObjects()), first);
    EXPECT_EQ(lw.world.templates().size(), 6u);
}

// loadSceneNow() takes the path of a scene file as well as a bare scene name.
TEST(SceneLoader, LoadsAFileByPath) {
    LoadedWorld lw(fixtureRoot());
    std::string err;
    ASSERT_TRUE(lw.world.loadSceneNow(fixtureRoot() + "/scenes/Kitchen.json", err)) << err;
    EXPECT_TRUE(at(lw.world, "Grill"));
}

// ---- broken files

// A scratch asset root holding the fixture catalogues plus the files of one case.
using Files = std::map<std::string, std::string>;  // path under the asset root -> text

// Owns a temporary folder for as long as it lives. Tests declare it before the LoadedWorld, so the
// world is destroyed first and the folder is removed last.
class ScratchAssets {
public:
    explicit ScratchAssets(const Files& files) {
        // The counter tells apart the folders of one process and the process id those of parallel
        // runs: the second folder of process 4242 ends in "4242-1".
        static int n = 0;
        root_ = fs::temp_directory_path() / ("kavro-loader-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // A process id can come round again, so files left by a run that was cut short are cleared
        // first.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        for (const char* f : {"build.json", "materials.json", "sounds.json"})
            fs::copy_file(fs::path(fixtureRoot()) / f, root_ / f);
        // Runs after the catalogues are copied, so a case can replace one of them by giving a file
        // of the same name. In the other order copy_file would fail, since it does not overwrite
        // by default.
        for (auto& [rel, text] : files) write(rel, text);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    ScratchAssets(const ScratchAssets&) = delete;
    ~ScratchAssets() { fs::remove_all(root_); }
    // Replaces the whole file if it exists. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the next load.
    void write(const std::string& rel, const std::string& text) const {
        // Makes parent folders as needed. For "scenes/Bad.json/x" this turns Bad.json into a
        // folder, which is how the "unreadable scene" case is set up.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    std::string root() const { return root_.string(); }

private:
    fs::path root_;
};

// Notes are the keys starting with "//", in every place a key is read; any other key loads what it
// names, whatever its first character.
TEST(SceneLoader, SkipsNotesAndLoadsEveryFieldWhateverItsFirstCharacter) {
    // Puts a note at each of four levels: the scene, an object, the component list and a
    // component's fields. "_sound" and "sound" are both given, so a loader that skipped keys with
    // an underscore would leave one clip unset.
    ScratchAssets scratch(Files{{"scenes/Noted.json", R"({"//": "a scene note", "objects": [
        {"//": "an object note", "name": "A", "components": {"// probe": "a note among classes",
         "LoaderProbe": {"//": "a field note", "_sound": "sizzle", "sound": "sizzle"}}}]})"}});
    LoadedWorld lw(scratch.root());
    std::string err;
    ASSERT_TRUE(lw.world.loadSceneNow("Noted", err)) << err;
    auto* probe = at(lw.world, "A")->getComponent<LoaderProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->_sound.name, "sizzle");
    EXPECT_EQ(probe->sound.name, "sizzle");
}

struct BadScene {
    // Names the case in the test output. It also has an effect: a label containing "told once"
    // turns on the check for a one-line message.
    const char* what;
    Files files;                       // scenes/Bad.json is the scene loaded
    std::vector<std::string> expected;         // substrings of the message
};

// One row for each way a scene can be refused. Messages run from file to place to problem, as in
// "scenes/Bad.json: A/B: LoaderProbe.target: no object", where A/B is a child B under A. A problem
// in a template is placed at "template:T", and one in a fragment names the fragment's file, not
// the scene that includes it.
const std::vector<BadScene>& badScenes() {
    static const std::vector<BadScene> cases = {
        {"malformed JSON", {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\"\n]}"}},
         {"scenes/Bad.json: malformed JSON", "line 3"}},
        {"not an object", {{"scenes/Bad.json", "[1, 2]"}}, {"scenes/Bad.json: expected a JSON object"}},
        {"unknown top-level key", {{"scenes/Bad.json", R"({"object": []})"}}, {"scenes/Bad.json: unknown key \"object\""}},
        {"wrong scene name", {{"scenes/Bad.json", R"({"scene": "Good", "objects": []})"}}, {"scenes/Bad.json: scene:", "\"Bad\""}},
        {"object without a name", {{"scenes/Bad.json", R"({"objects": [{"tag": "x"}]})"}}, {"scenes/Bad.json", "needs a \"name\""}},
        {"unknown object key", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})"}},
         {"scenes/Bad.json: A/B: unknown key \"colour\""}},
        {"layer out of range", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "layer": 32}]})"}}, {"scenes/Bad.json: A: layer"}},
        {"bad position", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "position": [1, 2]}]})"}},
         {"scenes/Bad.json: A: position: expected vec3"}},
        {"position beyond a float", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})"}},
         {"scenes/Bad.json: A: position: vec3: number out of range"}},
        {"float field beyond a float",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"speed": -1e39}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.speed: number out of range"}},
        {"unknown component", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"Nope": {}}}]})"}},
         {"scenes/Bad.json: A: unknown component \"Nope\""}},
        {"unknown field", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"cnt": 1}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.cnt: unknown field", "count"}},
        {"misspelt field starting with _",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"_sond": "sizzle"}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe._sond: unknown field", "_sound"}},
        {"key starting with _ on an object", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "_note": "old style"}]})"}},
         {"scenes/Bad.json: A: unknown key \"_note\""}},
        {"static field", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"shared": 1}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.shared: is a static field"}},
        {"wrong type", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"count": "three"}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.count: expected int"}},
        {"wrong type in a list",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"targets": ["A", 4]}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.targets: entry 1"}},
        {"missing reference", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": {"LoaderProbe": {"target": "Ghost"}}}]}]})"}},
         {"scenes/Bad.json: A/B: LoaderProbe.target: no object \"Ghost\""}},
        {"missing path", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"target": "A/Ghost"}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.target: no object at path \"A/Ghost\""}},
        {"reference to an object without the component",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"peer": "B"}}}, {"name": "B"}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.peer:", "has no LoaderProbe"}},
        {"missing template reference",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"prefab": "template:Ghost"}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.prefab: no template \"Ghost\""}},
        {"instance of a missing template", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "instance": "Ghost"}]})"}},
         {"scenes/Bad.json: A: instance: no template \"Ghost\""}},
        {"template cycle",
         {{"scenes/Bad.json", R"({"templates": [{"name": "T", "children": [{"name": "U", "instance": "U"}]},
                                                {"name": "U", "instance": "T"}], "objects": []})"}},
         {"scenes/Bad.json", "template cycle"}},
        {"duplicate template",
         {{"scenes/Bad.json", R"({"include": ["fragments/f.json"], "templates": [{"name": "T"}]})"},
          {"fragments/f.json", R"({"templates": [{"name": "T"}]})"}},
         {"scenes/Bad.json: template:T: a template of this name is already defined in", "fragments/f.json"}},
        {"duplicate key", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {}, "LoaderProbe": {}}}]})"}},
         {"scenes/Bad.json: duplicate key \"LoaderProbe\""}},
        {"unknown material",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"Renderer": {"material": "Lava"}}}]})"}},
         {"scenes/Bad.json: A: Renderer.material: unknown material \"Lava\""}},
        {"bad inline material",
         {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"Renderer": {"material": {"colour": [1,1,1,1]}}}}]})"}},
         {"scenes/Bad.json: A: Renderer.material: unknown material key \"colour\""}},
        {"unknown sound", {{"scenes/Bad.json", R"({"objects": [{"name": "A", "components": {"LoaderProbe": {"sound": "boom"}}}]})"}},
         {"scenes/Bad.json: A: LoaderProbe.sound: unknown sound clip \"boom\""}},
        {"include cycle",
         {{"scenes/Bad.json", R"({"include": ["fragments/a.json"]})"},
          {"fragments/a.json", R"({"include": ["fragments/b.json"]})"},
          {"fragments/b.json", R"({"include": ["fragments/a.json"]})"}},
         {"fragments/b.json: include: include cycle:", "fragments/a.json -> ", "fragments/b.json -> ", "fragments/a.json"}},
        {"missing include", {{"scenes/Bad.json", R"({"include": ["fragments/nope.json"]})"}},
         {"scenes/Bad.json: include:", "fragments/nope.json: no such file"}},
        // Refused before anything is opened: a path out of the assets is never read.
        {"include out of the assets",
         {{"scenes/Bad.json", R"({"include": ["../../../../etc/passwd", "/etc/passwd", "fragments/../../x.json"]})"}},
         {"\"../../../../etc/passwd\" leaves the asset folder", "\"/etc/passwd\" leaves the asset folder",
          "\"fragments/../../x.json\" leaves the asset folder"}},
        {"fragment with a scene name", {{"scenes/Bad.json", R"({"include": ["fragments/f.json"]})"}, {"fragments/f.json", R"({"scene": "F"})"}},
         {"fragments/f.json: unknown key \"scene\""}},
        {"error inside a fragment",
         {{"scenes/Bad.json", R"({"include": ["fragments/f.json"]})"},
          {"fragments/f.json", R"({"objects": [{"name": "Hud", "components": {"LoaderProbe": {"flag": 1}}}]})"}},
         {"fragments/f.json: Hud: LoaderProbe.flag: expected bool"}},
        {"error inside a template used twice is told once",
         {{"scenes/Bad.json", R"({"templates": [{"name": "T", "components": {"LoaderProbe": {"speed": "fast"}}}],
                                  "objects": [{"name": "A", "instance": "T"}, {"name": "B", "instance": "T"}]})"}},
         {"scenes/Bad.json: template:T: LoaderProbe.speed: expected float"}},
        {"missing scene", {}, {"scenes/Bad.json: no such file"}},
        {"unreadable scene", {{"scenes/Bad.json/x", "{}"}}, {"scenes/Bad.json: no such file"}},
    };
    return cases;
}

// Each row gets a fresh folder and a fresh world, so nothing from one case can hide or cause a
// failure in the next.
TEST(SceneLoader, RefusesBrokenFilesNamingTheFileAndThePlace) {
    for (const BadScene& c : badScenes()) {
        SCOPED_TRACE(c.what);
        ScratchAssets scratch(c.files);
        LoadedWorld lw(scratch.root());
        std::string err;
        // Expected, not asserted, so the loop goes on and one run shows every row that fails.
        EXPECT_FALSE(lw.world.loadSceneNow("Bad", err));
        // Each part is searched for separately, so the order of the parts in the message is not
        // checked.
        for (const std::string& part : c.expected) EXPECT_NE(err.find(part), std::string::npos) << "message: " << err;
        // The scratch root is an absolute path, so a file name repeated after the first would show
        // up as "json: /".
        EXPECT_EQ(err.find("json: /"), std::string::npos) << "the file is named twice: " << err;
        // Nothing half-built may stay: no scene objects, no templates, and no hook run on objects
        // that were built before the error was found.
        EXPECT_TRUE(lw.world.sceneObjects().empty());
        EXPECT_TRUE(lw.world.templates().empty());
        EXPECT_TRUE(LoaderProbe::awakeOrder.empty());
        // Both A and B are instances of the faulty template. An error reported for each instance
        // would take a second line, so a single line shows it was told once.
        if (std::string(c.what).find("told once") != std::string::npos) {
            EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        }
    }
}

// 64 levels of nesting are read; one more is refused.
TEST(SceneLoader, ReadsNestingUpToTheLimitAndNoDeeper) {
    // Nests the arrays inside a note, so text that is otherwise skipped still counts towards the
    // depth. The outer object is a level of its own: 63 arrays make 64 levels and pass, 64 arrays
    // make 65 and are refused.
    auto nested = [](int arrays) {
        return "{\"//\": " + std::string(static_cast<size_t>(arrays), '[') + "1" +
               std::string(static_cast<size_t>(arrays), ']') + ", \"objects\": [{\"name\": \"A\"}]}";
    };
    ScratchAssets scratch({{"scenes/Bad.json", nested(63)}});
    LoadedWorld lw(scratch.root());
    std::string err;
    EXPECT_TRUE(lw.world.loadSceneNow("Bad", err)) << err;
    // Rewrites the same file for the same world, so only the depth differs between the load that
    // passes and the one that fails.
    scratch.write("scenes/Bad.json", nested(64));
    EXPECT_FALSE(lw.world.loadSceneNow("Bad", err));
    EXPECT_NE(err.find("scenes/Bad.json: nested deeper than 64 levels"), std::string::npos) << err;
}

// The same assets build a scene again and again (each level of a run): what is on disk at each
// load is what is built, even when a file changes to a text of the same length.
TEST(SceneLoader, EachLoadBuildsTheFilesAsTheyAreThen) {
    ScratchAssets scratch({{"scenes/Bad.json", R"({"include": ["fragments/f.json"], "objects": [{"name": "A"}]})"},
                           {"fragments/f.json", R"({"objects": [{"name": "Hud"}]})"}});
    LoadedWorld lw(scratch.root());
    std::string err;
    ASSERT_TRUE(lw.world.loadSceneNow("Bad", err)) << err;
    EXPECT_EQ(names(lw.world.sceneObjects()), (std::vector<std::string>{"Hud", "A"}));
    // "Bar" is as long as "Hud", so a check of the file's size alone would miss the change. The
    // scene file is untouched; only the fragment it includes differs.
    scratch.write("fragments/f.json", R"({"objects": [{"name": "Bar"}]})");
    ASSERT_TRUE(lw.world.loadSceneNow("Bad", err)) << err;
    EXPECT_EQ(names(lw.world.sceneObjects()), (std::vector<std::string>{"Bar", "A"}));
    // The second entry is a number and not an object, so this load fails. The next one must work
    // again with the same world and assets.
    scratch.write("scenes/Bad.json", R"({"include": ["fragments/f.json"], "objects": [{"name": "A"}, 1]})");
    EXPECT_FALSE(lw.world.loadSceneNow("Bad", err));
    scratch.write("scenes/Bad.json", R"({"include": ["fragments/f.json"], "objects": [{"name": "B"}]})");
    ASSERT_TRUE(lw.world.loadSceneNow("Bad", err)) << err;
    EXPECT_EQ(names(lw.world.sceneObjects()), (std::vector<std::string>{"Bar", "B"}));
}

TEST(SceneLoader, AFailedLoadRunsNoHookAndReportsEveryProblem) {
    // "Fine" is valid and comes first, so it would wake if hooks ran as objects were built. The
    // two after it are wrong in different ways: 1.5 given for an int, and a component that does
    // not exist.
    ScratchAssets scratch(Files{{"scenes/Bad.json", R"({"objects": [
        {"name": "Fine", "components": {"LoaderProbe": {"count": 1}}},
        {"name": "A", "components": {"LoaderProbe": {"count": 1.5}}},
        {"name": "B", "components": {"Nope": {}}}]})"}});
    LoadedWorld lw(scratch.root());
    std::string err;
    ASSERT_FALSE(lw.world.loadSceneNow("Bad", err));
    // Both problems must be in the one message, so the loader has to carry on past the first error
    // it meets.
    EXPECT_NE(err.find("A: LoaderProbe.count"), std::string::npos) << err;
    EXPECT_NE(err.find("B: unknown component"), std::string::npos) << err;
    EXPECT_TRUE(LoaderProbe::awakeOrder.empty());
    EXPECT_TRUE(lw.world.sceneObjects().empty());
    // Stepping the world after a refused load must also be harmless, with no hook left waiting
    // from "Fine".
    lw.world.step();  // nothing left to run
}

TEST(Assets, RefusesBrokenCataloguesNamingTheFileAndEntry) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // Each row breaks one catalogue. A length of 1e39 is beyond a float and gets the same message
    // as a length that is absent.
    const Case cases[] = {
        {"build.json", R"({"scenes": ["A", "A"]})", "build.json: scene \"A\" is listed twice"},
        {"build.json", R"({"scenes": "A"})", "build.json: \"scenes\" must be a list"},
        {"materials.json", R"({"materials": {"Hot": {"color": [1, 0]}}})", "materials.json: material \"Hot\": material color"},
        {"sounds.json", R"({"clips": {"pick": {"volume": 1}}})", "sounds.json: clip \"pick\": needs a \"length\""},
        {"sounds.json", R"({"clips": {"hum": {"length": 1e39}}})", "sounds.json: clip \"hum\": needs a \"length\""},
        {"sounds.json", "{\"clips\": {", "sounds.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The case's text replaces the fixture's copy of that one file. The other two stay valid,
        // so the error can only come from the file under test.
        ScratchAssets scratch(Files{{c.file, c.text}});
        kv::Assets assets(scratch.root());
        std::string err;
        EXPECT_FALSE(assets.load(err));
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

// The game's own catalogues, and every scene of its build list, pass the loader's checks.
TEST(Assets, EveryBuildListSceneOfTheGameLoads) {
    // No root is given, so this uses the default asset folder and not the test fixtures.
    kv::Assets assets;
    std::string err;
    ASSERT_TRUE(assets.load(err)) << err;
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(assets.buildList().empty());
    kv::World world;
    // SQLite's ":memory:" database lives only as long as its connection, so the test leaves no
    // store file behind. It is set before any scene loads, so it is there when the first hooks
    // run.
    world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
    kv::installSceneLoader(world, assets);
    // One world takes all the scenes in turn, each load following the one before it. A scene that
    // fails is reported without stopping the rest.
    for (const std::string& scene : assets.buildList()) EXPECT_TRUE(world.loadSceneNow(scene, err)) << err;
}

// Every fuzzer seed (and any crash input saved there) goes through the loader as the fuzzer runs it.
TEST(SceneLoader, ReplaysTheFuzzCorpusWithoutBreakingItsPromises) {
    const fs::path corpus = fs::path(KV_TEST_DIR) / "../fuzz/corpus";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().string());
        // Binary mode keeps the seed's bytes as they are, with no translation of line ends.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra brackets around the first iterator keep this from being read as a function
        // declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(runSceneInput(bytes), "");
        ++replayed;
    }
    // Guards against passing with an empty or nearly empty corpus folder, where the loop would
    // check little or nothing.
    EXPECT_GE(replayed, 5);
}

}  // namespace
