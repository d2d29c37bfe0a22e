// The front end: synthesised sounds, the art catalogue and its pictures, the software-rendered
// screenshot of a fixture scene, and the game in a real window under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sys/wait.h>

#include "platform/art_catalogue.h"
#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/json.h"
#include "platform/sound_synth.h"

#if KV_HAVE_SDL
#include <SDL_image.h>

#include "platform/backends/sdl_art.h"
#include "platform/backends/sdl_audio.h"
#include "platform/backends/sdl_scene.h"
#include "platform/backends/sdl_screenshot.h"
#include "platform/backends/sqlite_store.h"
#include "platform/world.h"
#endif

namespace {

// Used by the tests that load the scene in this process and by those that pass it to the game's
// binary, so both draw the same scene.
const std::string kFixture = std::string(KV_TEST_DIR) + "/fixtures/scenes/frontend_fixture.json";

// A failed read is recorded with EXPECT, because gtest's ASSERT macros cannot be used in a
// function that returns a value; the caller then goes on with whatever the document holds. The
// path is joined to the asset root, so "../tests/..." reaches files outside it.
kv::Json readAssetFile(const std::string& relative) {
    kv::Json doc;
    std::string err;
    EXPECT_TRUE(kv::readJsonFile(kv::defaultAssetRoot() + "/" + relative, doc, err)) << err;
    return doc;
}

// The largest absolute sample. An empty clip gives 0, so it fails the audibility check instead of
// passing unnoticed.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// ---- sound synthesis

TEST(SoundSynth, EveryClipIsAudibleAndAsLongAsItsCatalogueLength) {
    // Held by value: the document that readAssetFile returns is a temporary, gone at the end of
    // this statement.
    kv::Json clips = readAssetFile("sounds.json")["clips"];
    ASSERT_FALSE(clips.empty());
    for (const char* needed : {"pick", "fry", "ready", "burn", "trash", "click", "coin", "orderOk", "music"})
        EXPECT_TRUE(clips.contains(needed)) << needed;
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        // Keys that isNoteKey accepts sit beside the clips but are not treated as clips, so
        // nothing is synthesised for them.
        if (kv::isNoteKey(it.key())) continue;
        std::vector<float> s;
        std::string err;
        ASSERT_TRUE(kv::synthesizeClip(*it, kv::kSynthSampleRate, s, err)) << it.key() << ": " << err;
        const double length = (*it)["length"].get<double>();
        // Rounded, not truncated: a product that floating point leaves a hair under a whole number
        // would otherwise come out one sample short. At 44100 samples a second, 0.1 s gives 4410.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(length * kv::kSynthSampleRate))) << it.key();
        EXPECT_GT(peak(s), 0.05f) << it.key() << " is silent";
        EXPECT_LE(peak(s), 1.0f) << it.key();
    }
}

TEST(SoundSynth, ToneHasItsFrequencyAndNotesTheirPitch) {
    std::vector<float> s;
    std::string err;
    ASSERT_TRUE(kv::synthesizeClip({{"length", 1.0}, {"freq", 440}}, 44100, s, err)) << err;
    // A steady tone crosses zero upwards once a cycle, so one second at 440 Hz gives about 440
    // crossings. The margin of 3 allows for cycles cut off at either end of the clip.
    int rising = 0;
    for (size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(rising, 440, 3);

    // Equal temperament around A4: C#5 is 4 semitones up, 440 × 2^(4/12) = 554.365, and Eb3 is 18
    // semitones down, 440 × 2^(-18/12) = 155.563. Together they cover a sharp, a flat and two
    // other octaves.
    EXPECT_NEAR(kv::noteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(kv::noteFrequency("C#5"), 554.365, 1e-3);
    EXPECT_NEAR(kv::noteFrequency("Eb3"), 155.563, 1e-3);
    // 0 is the answer for a name that is refused: a letter past G, a missing octave, a lower-case
    // letter, two octave digits. "A9" has the right form, so its octave is what rules it out.
    for (const char* bad : {"H4", "A", "A9", "A#", "c4", "A44"}) EXPECT_EQ(kv::noteFrequency(bad), 0) << bad;
}

// Each clip breaks one rule, and the message need only contain the given fragment, so its other
// words may change. The voice case also expects the position in the list, voices[0], before the
// key.
TEST(SoundSynth, MalformedClipsAreRefusedNamingTheKey) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"freq": 440})", "\"length\""},
        {R"({"length": 0.1, "wave": "organ"})", "\"wave\""},
        {R"({"length": 0.1, "frq": 440})", "\"frq\": unknown key"},
        {R"({"length": 0.1, "notes": [["Q4", 0.1]]})", "unknown note"},
        {R"({"length": 0.1, "voices": [{"gain": 2}]})", "voices[0]: \"gain\""},
        {R"({"length": 0.1, "sustain": -1})", "\"sustain\""},
        {R"({"length": 0.1, "vibrato": [5, 4000]})", "\"vibrato\": expected [rate"},
        {R"({"length": 0.1, "tremolo": [-3, 0.5]})", "\"tremolo\": expected [rate"},
    };
    for (const Case& c : cases) {
        std::vector<float> s;
        std::string err;
        EXPECT_FALSE(kv::synthesizeClip(kv::Json::parse(c.json), 44100, s, err)) << c.json;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.json << " -> " << err;
    }
}

// ---- the art catalogue

TEST(ArtCatalogue, RefusesMalformedLooksNamingThem) {
    // Each document breaks one rule of the catalogue, from the kind of picture down to a key
    // inside a part. The last one checks that a misspelt top-level key is refused rather than
    // skipped.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"looks": {"a": {"emoji": "🍔", "shape": "rect"}}})", "look \"a\": needs exactly one"},
        {R"({"looks": {"a": {"shape": "star"}}})", "unknown shape \"star\""},
        {R"({"looks": {"a": {"shape": "rect", "color": "#12"}}})", "\"color\""},
        {R"({"looks": {"a": {"shape": "rect", "size": [0, 1]}}})", "greater than 0"},
        {R"({"looks": {"a": {"size": [1, 1], "parts": []}}})", "\"parts\""},
        {R"({"looks": {"a": {"parts": [{"emoji": "🍔", "zoom": 2}]}}})", "parts[0]: \"zoom\": unknown key"},
        {R"({"sortingLayers": ["Back"], "looks": {}})", "must list \"Default\""},
        {R"({"look": {}})", "unknown key \"look\""},
    };
    for (const Case& c : cases) {
        // A new catalogue for every case, so that no result depends on what an earlier case left
        // behind.
        kv::ArtCatalogue cat;
        std::string err;
        EXPECT_FALSE(cat.loadJson(kv::Json::parse(c.json), "looks.json", err)) << c.json;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.json << " -> " << err;
        // rfind with position 0 matches only at the very start, so this asks that the message
        // begin with the file name given to loadJson.
        EXPECT_EQ(err.rfind("looks.json: ", 0), 0u) << err;
    }
    kv::ArtCatalogue cat;
    std::string err;
    ASSERT_TRUE(cat.loadJson(kv::Json::parse(R"({"sortingLayers": ["Back", "Default", "Front"],
        "looks": {"a": {"shape": "roundrect", "color": [1, 0, 0]}, "b": {"emoji": "🍔", "color": "#FF000080"}}})"),
                             "looks.json", err))
        << err;
    // An index is the layer's place in the list: Back 0, Default 1, Front 2. A name not in the
    // list gets the place of Default, which is why a list without "Default" is refused above.
    EXPECT_EQ(cat.sortingLayerIndex("Front"), 2);
    EXPECT_EQ(cat.sortingLayerIndex("Unknown"), 1);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502. A look
    // written as a single emoji is still stored as a part, so it is read through parts[0].
    EXPECT_NEAR(cat.find("b")->parts[0].color.a, 128 / 255.f, 1e-6);
}

// Each kitchen brings a file of its own looks, read after the shared catalogue: a name in two files
// is refused naming both, and a refused set leaves the catalogue as it was.
TEST(ArtCatalogue, KitchenFilesAddTheirLooksAndAClashNamesBothFiles) {
    // mkdtemp needs a name ending in six X and overwrites them in place, so the path is kept in a
    // string that can be changed, and dir holds the real name afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / "kavro-looks-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Makes the folders first, since a stream does not create them. The stream is a temporary, so
    // the file is flushed and closed when the statement ends, before anything loads it.
    auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name) << text;
    };
    // The shared file holds just "plate" and two layers. Each kitchen file below is either good by
    // itself (stand, bar) or has one reason to be refused (copy, twice, layers, bad).
    write("art/looks.json", R"({"sortingLayers": ["Default", "Front"], "looks": {"plate": {"shape": "ellipse"}}})");
    write("art/kitchens/stand.json", R"({"looks": {"glass": {"shape": "rect"}}})");
    write("art/kitchens/bar.json", R"({"looks": {"stool": {"shape": "rect"}}})");
    write("art/kitchens/copy.json", R"({"looks": {"plate": {"shape": "rect"}}})");
    write("art/kitchens/twice.json", R"({"looks": {"glass": {"shape": "ellipse"}}})");
    write("art/kitchens/layers.json", R"({"sortingLayers": ["Default"], "looks": {}})");
    write("art/kitchens/bad.json", R"({"looks": {"cup": {"shape": "star"}}})");
    const std::string art = dir + "/art/";
    struct Case {
        // Paths may be relative to the root or absolute; the first case mixes both. "none.json" is
        // never written, so it tests a missing file.
        std::vector<std::string> files;
        std::string error;  // empty: loads
    } cases[] = {
        {{"art/kitchens/stand.json", dir + "/art/kitchens/bar.json"}, ""},
        {{"art/kitchens/copy.json"}, art + "kitchens/copy.json: look \"plate\" is also in " + art + "looks.json"},
        {{"art/kitchens/stand.json", "art/kitchens/twice.json"},
         art + "kitchens/twice.json: look \"glass\" is also in " + art + "kitchens/stand.json"},
        {{"art/kitchens/layers.json"}, art + "kitchens/layers.json: \"sortingLayers\" belong to " + art + "looks.json only"},
        {{"art/kitchens/bad.json"}, art + "kitchens/bad.json: look \"cup\": \"shape\": unknown shape \"star\""},
        {{"art/kitchens/none.json"}, art + "kitchens/none.json"},
    };
    for (const Case& c : cases) {
        kv::ArtCatalogue cat;
        std::string err;
        // Loads the shared file alone first, so that a refused second load has a known state to
        // preserve: one look, "plate".
        ASSERT_TRUE(cat.loadWithKitchens(dir, {}, err)) << err;
        const bool loaded = cat.loadWithKitchens(dir, c.files, err);
        EXPECT_EQ(loaded, c.error.empty()) << c.files.back() << " -> " << err;
        if (!loaded) {
            // Compared as a prefix, so a case may leave out the end of the message, as the one for
            // the missing file does.
            EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
            EXPECT_EQ(cat.looks().size(), 1u) << "a refused kitchen file changes nothing";
            continue;
        }
        for (const char* name : {"plate", "glass", "stool"}) EXPECT_TRUE(cat.has(name)) << name;
        EXPECT_EQ(cat.sortingLayerIndex("Front"), 1) << "the shared file's layers";
    }
    std::filesystem::remove_all(dir);
}

// The game's kitchens and the test-only fifth one register their files; none repeats a shared name.
TEST(ArtCatalogue, EveryRegisteredKitchenBringsItsOwnLooks) {
    // The third file checked below is given by its absolute path, because the test-only kitchen
    // lies outside the asset root.
    const std::vector<std::string>& files = kv::ArtCatalogue::kitchenFiles();
    for (const char* own : {"art/kitchens/home.json", "art/kitchens/seabeach.json",
                            KV_TEST_DIR "/fixtures/theme_fixture/looks.json"})
        EXPECT_NE(std::find(files.begin(), files.end(), own), files.end()) << own;
    // The two catalogues differ only in the kitchen files they read, so a name absent from the
    // first and present in the second must come from a kitchen's file.
    kv::ArtCatalogue shared, all;
    std::string err;
    ASSERT_TRUE(shared.loadWithKitchens(kv::defaultAssetRoot(), {}, err)) << err;
    ASSERT_TRUE(all.loadWithKitchens(kv::defaultAssetRoot(), files, err)) << err;
    for (const char* name : {"lemonadeStand", "bg_home", "beachBar"}) {
        EXPECT_FALSE(shared.has(name)) << name << " is a kitchen's own look";
        EXPECT_TRUE(all.has(name)) << name;
    }
}

// Look names in scene files: the string fields (and string lists) of components whose names end in
// look, sprite or texture ("look", "sprite", "moodTexture", "afterSprite"), and the textures of
// materials, inline or in materials.json. The field registry tells names from object references.
void addNames(const kv::Json& v, const std::string& file, std::set<std::pair<std::string, std::string>>& out) {
    // An empty string names no look and is passed over. The file is stored with the name, so
    // repeats within one file collapse while a look missing from two files is reported for both.
    if (v.is_string() && !v.get<std::string>().empty()) out.insert({v.get<std::string>(), file});
    if (v.is_array())
        for (const kv::Json& x : v) addNames(x, file, out);
}

// Takes one material or a list of them and reads only the "texture" key. A material given as a
// plain string adds nothing here.
void addTextures(const kv::Json& v, const std::string& file, std::set<std::pair<std::string, std::string>>& out) {
    if (v.is_object() && v.contains("texture")) addNames(v["texture"], file, out);
    if (v.is_array())
        for (const kv::Json& x : v) addTextures(x, file, out);
}

// Walks arrays and objects until it meets a "components" object, then judges the fields of each
// component by registered type and by name. A field's value is not searched for further
// components.
void collectLookNames(const kv::Json& j, const std::string& file, std::set<std::pair<std::string, std::string>>& out) {
    // The whole key must match, so "afterSprite" and "looks" count but "lookup" does not. Static,
    // so the expression is compiled once for all the recursive calls.
    static const std::regex lookKey(".*([Ll]ook|[Ss]prite|[Tt]exture)s?$");
    if (j.is_array()) {
        for (const kv::Json& v : j) collectLookNames(v, file, out);
        return;
    }
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A "components" entry that is not an object is walked like any other value.
        if (it.key() != "components" || !it->is_object()) {
            collectLookNames(*it, file, out);
            continue;
        }
        for (auto c = it->begin(); c != it->end(); ++c) {
            // Null for a class that is not registered; its fields then have no known type and are
            // judged by name alone, so that their looks are still checked.
            const kv::ClassInfo* cls = kv::ClassRegistry::instance().find(c.key());
            if (!c->is_object()) continue;
            for (auto f = c->begin(); f != c->end(); ++f) {
                const kv::FieldInfo* field = cls ? cls->field(f.key()) : nullptr;
                // The type decides before the name does: a registered string called "sprite" is
                // collected, while a field called "sprite" that holds an object reference is
                // skipped. An unknown field has an empty type and goes by its name.
                const std::string type = field ? field->type : "";
                if (type == "material" || type == "list of material") addTextures(*f, file, out);
                else if ((type == "string" || type == "list of string" || !field) && std::regex_match(f.key(), lookKey))
                    addNames(*f, file, out);
            }
        }
    }
}

TEST(ArtCatalogue, HasEveryLookTheScenesAndMaterialsName) {
    kv::ArtCatalogue cat;
    std::string err;
    ASSERT_TRUE(cat.loadWithKitchens(kv::defaultAssetRoot(), kv::ArtCatalogue::kitchenFiles(), err)) << err;
    std::set<std::pair<std::string, std::string>> names;
    std::vector<std::string> files = {"materials.json"};
    for (const char* dir : {"scenes", "fragments"}) {
        // Errors are thrown away, so a folder that is not there just gives no lines.
        std::string cmd = "ls " + kv::defaultAssetRoot() + "/" + dir + " 2>/dev/null";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[512];
            while (fgets(line, sizeof line, p)) {
                std::string f = line;
                // fgets keeps the line break, which is cut here. For a line of nothing else,
                // find_last_not_of gives npos, and npos + 1 wraps to 0, which empties the string.
                f.erase(f.find_last_not_of("\n") + 1);
                // The length test comes first because size() is unsigned: for a shorter name the
                // subtraction would wrap round and substr would throw.
                if (f.size() > 5 && f.substr(f.size() - 5) == ".json") files.push_back(std::string(dir) + "/" + f);
            }
            pclose(p);
        }
    }
    for (const std::string& f : files) collectLookNames(readAssetFile(f), f, names);
    const kv::Json materials = readAssetFile("materials.json");  // kept: the loop walks into it
    // collectLookNames reads textures only from the fields of components, so the shared material
    // definitions are handed to addTextures one by one.
    for (const auto& [name, material] : materials["materials"].items()) addTextures(material, "materials.json", names);
    collectLookNames(readAssetFile("../tests/fixtures/scenes/frontend_fixture.json"), "frontend_fixture.json", names);
    for (const char* f : {"ThemeFixture.json", "FixtureThemeLevel.json", "Card.json"})
        collectLookNames(readAssetFile(std::string("../tests/fixtures/theme_fixture/") + f), f, names);
    // Keeps the loop below from passing with nothing to check, should the walk stop finding names.
    EXPECT_GT(names.size(), 5u);
    for (const auto& [name, file] : names) EXPECT_TRUE(cat.has(name)) << file << ": no look \"" << name << "\"";
}

#if KV_HAVE_SDL

// A software renderer drawing into a surface, as the headless screenshot does.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int w, int h) {
        SDL_Init(0);
        // This format puts alpha in the top byte, then red, green and blue. rgb() and the coverage
        // count of the picture test depend on that order.
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Canvas() {
        // The renderer goes before the surface, because it draws into the surface's memory.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // pitch is the length of a row in bytes, which may include padding, so the step from row to
    // row is pitch / 4 pixels rather than the width.
    Uint32 pixel(int x, int y) const { return static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
};

// Each cast keeps the low byte of the shifted value: 0xFF1A0099 gives red 26, green 0, blue 153
// and alpha 255.
SDL_Color rgb(Uint32 p) { return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)}; }

TEST(ArtTextures, EveryLookHasItsPicture) {
    std::string err;
    // Must come before instance() is used, as it fills the shared catalogue with the game's looks.
    ASSERT_TRUE(kv::sdl::ensureArtCatalogue(kv::defaultAssetRoot(), err)) << err;
    const kv::ArtCatalogue& cat = kv::ArtCatalogue::instance();
    Canvas c(96, 96);
    ASSERT_TRUE(c.renderer) << SDL_GetError();
    // Declared after the canvas, so it is destroyed first, while the renderer it was given still
    // exists.
    kv::sdl::ArtTextures art(c.renderer);
    // Fails when an emoji is missing from the font.
    ASSERT_TRUE(art.init(cat, err)) << err;
    for (const auto& [name, look] : cat.looks()) {
        for (const kv::LookPart& p : look.parts)
            if (p.kind == kv::LookPart::Kind::Emoji) {  // a sequence the font cannot join shows as two pictures
                EXPECT_LT(art.emojiAspect(p.emoji), 1.5f) << name << ": " << p.emoji << " is not one picture";
            }
        // Every look starts from a fully transparent canvas, so the alpha counted below comes from
        // this look and not from the one before.
        SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(c.renderer, SDL_BLENDMODE_NONE);
        SDL_RenderClear(c.renderer);
        art.drawLook(look, kv::sdl::Quad::upright(8, 8, 80, 80), {1, 1, 1, 1});
        // SDL may hold draw commands back in a queue; presenting carries them out, so the pixels
        // must not be read before this.
        SDL_RenderPresent(c.renderer);
        int covered = 0;
        // Counts pixels with an alpha above 16 of 255, so faint traces do not count as a picture.
        // The look needs more than 40 of the 9216.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) covered += (c.pixel(x, y) >> 24) > 16;
        EXPECT_GT(covered, 40) << "look \"" << name << "\" draws (almost) nothing";
    }
}

class FrontendScene : public ::testing::Test {
protected:
    // The store and the scene loader are put in place before the scene is loaded, and one step is
    // run so that the tests see a world that has started. The in-memory store keeps saved data
    // from passing between tests.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(assets.load(err)) << err;
        world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        kv::installSceneLoader(world, assets);
        ASSERT_TRUE(world.loadSceneNow(kFixture, err)) << err;
        world.step();
    }
    // Declared before the world, so it is destroyed after it: the scene loader installed in the
    // world was given these assets.
    kv::Assets assets;
    kv::World world;
};

TEST_F(FrontendScene, ScreenshotShowsObjectsWhereTheCameraAndCanvasPutThem) {
    std::string err;
    // The caller owns the surface and frees it at the end of the test.
    SDL_Surface* s = kv::sdl::renderFrame(world, err);
    ASSERT_TRUE(s) << err;
    auto at = [&](int x, int y) { return rgb(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]); };
    // Background: the camera's colour.
    SDL_Color bg = at(427, 20);
    EXPECT_NEAR(bg.r, 26, 2);
    EXPECT_NEAR(bg.b, 153, 2);
    // The red marker: 2 x 2 units at world (3, 2), 48 pixels a unit.
    SDL_Color marker = at(571, 144);
    // The sampled point is the marker's centre. The middle of the 854 × 480 frame is (427, 240),
    // and world y runs up while rows run down: 427 + 3 × 48 = 571 and 240 - 2 × 48 = 144.
    EXPECT_GT(marker.r, 240);
    EXPECT_LT(marker.g, 15);
    // Half of the 96 pixels is 48, so 52 to the right lies just outside the marker and 44 just
    // inside. The pair catches a wrong scale in either direction.
    EXPECT_EQ(at(571 + 52, 144).b, bg.b) << "the marker is 96 pixels wide";
    EXPECT_GT(at(571 + 44, 144).r, 240);
    // The green HUD square at canvas (127, 390), drawn on top by the UI.
    SDL_Color hud = at(127, 480 - 390);
    // Canvas y is measured from the bottom and surface rows from the top, so canvas height 390 is
    // read at row 480 - 390 = 90.
    EXPECT_GT(hud.g, 240);
    EXPECT_LT(hud.r, 15);
    // Many colours: emoji and shapes were drawn, not a blank frame.
    std::set<Uint32> colours;
    // Every third pixel in both directions is enough to count colours and keeps the loop short.
    for (int y = 0; y < s->h; y += 3)
        for (int x = 0; x < s->w; x += 3) colours.insert(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    EXPECT_GT(colours.size(), 200u);
    SDL_FreeSurface(s);
}

TEST_F(FrontendScene, DrawOrderFollowsDistanceThenLayerThenOrder) {
    // Two squares on one spot: the nearer one (smaller z) is drawn last whatever its sorting; at
    // the same depth the later sorting layer, then the higher order, is drawn on top.
    kv::GameObject* marker = world.find("Marker");
    ASSERT_TRUE(marker);
    kv::ObjectRef other = world.create("Blue");
    // One unit farther away than the marker, at the same x and y, so the two squares cover the
    // same pixels.
    other->transform.setPosition({3, 2, marker->transform.position().z + 1});
    // Kept as a reference, so the changes to r further down reach the live component and show in
    // the next frame drawn.
    auto& r = other->addComponent<kv::Renderer>();
    r.look = "white";
    r.size = {2, 2, 1};
    r.material.color = {0, 0, 1, 1};
    std::string err;
    // Draws a new frame on each call and returns the colour at (571, 144), the centre of both
    // squares. A failed frame gives an all-zero colour, and SDL_FreeSurface accepts null.
    auto centre = [&] {
        SDL_Surface* s = kv::sdl::renderFrame(world, err);
        EXPECT_TRUE(s) << err;
        SDL_Color c = s ? rgb(static_cast<Uint32*>(s->pixels)[144 * (s->pitch / 4) + 571]) : SDL_Color{};
        SDL_FreeSurface(s);
        return c;
    };
    EXPECT_GT(centre().r, 240) << "the red one is nearer";
    r.sortingOrder = 100;
    EXPECT_GT(centre().r, 240) << "a higher order does not lift a farther picture over a nearer one";
    // With the depths equal, the order of 100 set above takes effect for the first time.
    other->transform.setPosition({3, 2, marker->transform.position().z});
    EXPECT_GT(centre().b, 240) << "same depth: the higher order is drawn on top";
    // The order is still 100, so this also shows that the layer is compared before the order.
    r.sortingLayer = "Background";
    EXPECT_GT(centre().r, 240) << "same depth: an earlier sorting layer is drawn below";
}

// The game's sound definitions, and a mixer opened on SDL's dummy audio device with them.
void openDummyMixer(kv::Json& clips, std::unique_ptr<kv::sdl::MixerAudio>& audio) {
    // SDL reads this variable when audio is initialised, so it has to be set before the mixer is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string err;
    ASSERT_TRUE(kv::readSoundDefinitions(kv::defaultAssetRoot(), clips, err)) << err;
    audio = kv::sdl::MixerAudio::open(clips, err);
    // A failed ASSERT leaves only this helper, not the test that called it, which is why callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE before they use audio.
    ASSERT_TRUE(audio) << err;
}

TEST(MixerAudio, SynthesisesEveryClipAndPlaysOnTheDummyDevice) {
    kv::Json clips;
    std::unique_ptr<kv::sdl::MixerAudio> audio;
    ASSERT_NO_FATAL_FAILURE(openDummyMixer(clips, audio));
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        if (kv::isNoteKey(it.key())) continue;
        const std::vector<int16_t>* pcm = audio->samples(it.key());
        ASSERT_TRUE(pcm) << it.key();
        EXPECT_EQ(pcm->size(), static_cast<size_t>(std::lround((*it)["length"].get<double>() * kv::kSynthSampleRate)));
        int16_t loudest = 0;
        for (int16_t v : *pcm) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
        // 1500 of 32767 is about 0.046, just under the 0.05 asked of the synthesised floats, which
        // leaves room for the conversion to 16 bits.
        EXPECT_GT(loudest, 1500) << it.key();
    }
    // These calls return nothing to compare. They check that playing, an unknown clip name, a
    // volume change and both kinds of stop run through without a crash.
    audio->play("music", 0.5f, true, 7);
    audio->play("coin", 1, false, 0);
    audio->play("no such clip", 1, false, 8);
    audio->setMasterVolume(0.3f);
    audio->stop(7);
    audio->stop(99);  // never played: nothing happens
}

// A source whose clip ended by itself no longer owns its channel: stopping it later (its object
// is disabled) leaves alone the music that has since started on that channel.
TEST(MixerAudio, StoppingASourceWhoseClipEndedLeavesTheChannelsNewSoundPlaying) {
    kv::Json clips;
    std::unique_ptr<kv::sdl::MixerAudio> audio;
    ASSERT_NO_FATAL_FAILURE(openDummyMixer(clips, audio));
    ASSERT_TRUE(audio->samples("music"));  // made now, so the music starts when played
    audio->play("coin", 1, false, 1);
    Mix_HaltChannel(-1);  // the coin has ended: its channel is free again
    audio->play("music", 1, true, 2);
    // Given -1, Mix_Playing counts the channels in use, so 1 means the music alone.
    ASSERT_EQ(Mix_Playing(-1), 1);
    audio->stop(1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the music was cut off";
    // The music does stop when its own source asks, so the check above did not pass merely because
    // stop() does nothing.
    audio->stop(2);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Clips are made in the background from the start: an effect played before its turn is made at
// once; the music asked for before it is made starts with the first frame after it is, unless
// it was stopped meanwhile.
TEST(MixerAudio, ClipsPlayedBeforeTheyAreMadeStillPlay) {
    kv::Json clips;
    std::unique_ptr<kv::sdl::MixerAudio> audio;
    ASSERT_NO_FATAL_FAILURE(openDummyMixer(clips, audio));
    audio->play("coin", 1, false, 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
    // Two sources ask for the same clip and one withdraws, so the count after poll() can tell a
    // waiting request from a cancelled one.
    audio->play("music", 1, true, 5);
    audio->play("music", 1, true, 6);
    audio->stop(6);
    // Asking for the samples makes sure the clip is made, so the test need not wait for the
    // background work.
    ASSERT_TRUE(audio->samples("music"));
    audio->poll();
    // The exact count covers both mistakes: 0 would mean the waiting music never started, 2 that
    // the stopped request started as well.
    EXPECT_EQ(Mix_Playing(-1), 1) << "the music did not start once made, or the stopped one did";
    audio->stop(5);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(MixerAudio, NoDeviceOrNoDefinitionsMeansSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With no definitions to read, the result is a silent player rather than null, so the game can
    // use it without checking.
    auto fallback = kv::sdl::openGameAudio("/nonexistent");
    EXPECT_TRUE(dynamic_cast<kv::SilentAudio*>(fallback.get()));
    std::string err;
    // One malformed clip makes open() fail as a whole and return null, with the clip's name in the
    // error.
    EXPECT_FALSE(kv::sdl::MixerAudio::open(kv::Json::parse(R"({"bad": {"length": 0.1, "wave": "organ"}})"), err));
    EXPECT_NE(err.find("sound clip \"bad\""), std::string::npos) << err;
}

// The binary's own path: --headless --screenshot on the fixture scene.
TEST(Screenshot, HeadlessRunWritesAPicture) {
    const std::string out = ::testing::TempDir() + "kavro_frontend_shot.png";
    // A picture left by an earlier run must not be there, or it could pass for the one this run
    // should write.
    std::remove(out.c_str());
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + KV_KAVRO_BIN + " --headless --store :memory: --scene " +
                      kFixture + " --frames 3 --screenshot " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    SDL_Surface* s = IMG_Load(out.c_str());
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, 854);
    EXPECT_EQ(s->h, 480);
    SDL_FreeSurface(s);
    std::string bad = std::string(KV_KAVRO_BIN) + " --headless --store :memory: --scene " + kFixture +
                      " --frames 1 --screenshot /nonexistent/dir/shot.png 2>/dev/null";
    // system() returns a wait status, not the exit code; WEXITSTATUS takes the code out of it.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2) << "an unwritable picture is an error";
}

// The game in a real window under Xvfb: clicked with xdotool, photographed with import. The
// script exits 77 when a tool is missing.
TEST(XvfbWindow, OpensClicksAndShowsTheGame) {
    // A directory of its own: other clones of the repository run this test at the same time.
    std::string dir = (std::filesystem::temp_directory_path() / "kavro-xvfb-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Error output is merged into standard output, so the log shown on a failure or a skip holds
    // both.
    std::string cmd = std::string("sh ") + KV_TEST_DIR + "/xvfb_window_test.sh " + KV_KAVRO_BIN + " " + kFixture + " " +
                      dir + " 2>&1";
    std::string log;
    // Stays -1 if the script cannot be started. WIFEXITED is false for that value, so the test
    // then counts as failed, not as skipped.
    int status = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) log += buf;
        status = pclose(p);
    }
    // The exit code means something only if the script ended by itself, so WIFEXITED is asked
    // first; a script killed by a signal is a failure.
    const bool skipped = WIFEXITED(status) && WEXITSTATUS(status) == 77;
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (passed || skipped) std::filesystem::remove_all(dir);  // kept after a failure, for its picture and logs
    // GTEST_SKIP returns from the test, so the folder has to be removed before this line.
    if (skipped) GTEST_SKIP() << log;
    EXPECT_TRUE(passed) << log << "(picture and logs in " << dir << ")";
}

#endif  // KV_HAVE_SDL

}  // namespace
