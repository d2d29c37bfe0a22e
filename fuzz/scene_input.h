// One scene-file input, run the way the fuzzer runs it: the bytes are written as scenes/Fuzz.json
// into a scratch asset root that also holds catalogues and fragments (one of which includes the
// scene again, to reach the cycle check), and loaded into a fresh World. The probe component has a
// field of every kind the loader reads, and its awake() follows its references, so a dangling or
// half-built result shows up under ASan.
//
// Used by fuzz/fuzz_scene_loader.cpp and by the corpus replay test; include it from one file of a
// binary only (it registers the probe component).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"

namespace {

class FuzzProbe : public kv::Component {
    KV_COMPONENT(FuzzProbe)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    kv::Vec3 point;
    kv::Vec2 offset;
    kv::Color tint;
    kv::ObjectRef target;
    std::vector<kv::ObjectRef> targets;
    std::vector<std::vector<int>> grid;
    kv::CompRef<FuzzProbe> peer;
    kv::SoundClip sound;
    kv::Material material;
    static int shared;
    static void bindFields(kv::FieldBinder<FuzzProbe>& b) {
        b.field("count", &FuzzProbe::count)
            .field("speed", &FuzzProbe::speed)
            .field("flag", &FuzzProbe::flag)
            .field("label", &FuzzProbe::label)
            .field("point", &FuzzProbe::point)
            .field("offset", &FuzzProbe::offset)
            .field("tint", &FuzzProbe::tint)
            .field("target", &FuzzProbe::target)
            .field("targets", &FuzzProbe::targets)
            .field("grid", &FuzzProbe::grid)
            .field("peer", &FuzzProbe::peer)
            .field("sound", &FuzzProbe::sound)
            .field("material", &FuzzProbe::material);
        b.staticField("shared", &FuzzProbe::shared);
    }
    void awake() override {
        size_t seen = label.size();
        if (kv::GameObject* t = target.get()) seen += t->name.size() + t->transform.childCount();
        for (kv::ObjectRef r : targets)
            if (kv::GameObject* g = r.get()) seen += g->name.size();
        if (FuzzProbe* p = peer.get()) seen += static_cast<size_t>(p->count);
        // A template reference is cloned, as game code does with it.
        if (kv::GameObject* t = target.get(); t && t->isTemplate() && flag) world().instantiate(t->ref());
        count = static_cast<int>(seen);
    }
};
KV_REGISTER_COMPONENT(FuzzProbe)
int FuzzProbe::shared = 0;

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct FuzzAssets {
    std::filesystem::path root;
    kv::Assets assets;

    FuzzAssets()
        : root(std::filesystem::temp_directory_path() / ("kavro-fuzz-" + std::to_string(::getpid()))),
          assets(root.string()) {
        writeFile(root / "build.json", R"({"scenes": ["Fuzz"]})");
        writeFile(root / "materials.json", R"({"materials": {"Hot": {"color": [1, 0.5, 0, 1], "texture": "t"}}})");
        writeFile(root / "sounds.json", R"({"clips": {"pick": {"length": 0.1}}})");
        writeFile(root / "fragments/hud.json",
                  R"({"templates": [{"name": "Star", "components": {"FuzzProbe": {"target": "Hud"}}, "children": [{"name": "Glow"}]}],
                      "objects": [{"name": "Hud", "children": [{"name": "Score", "components": {"FuzzProbe": {"target": "template:Star"}}}]}]})");
        writeFile(root / "fragments/loop.json", R"({"include": ["scenes/Fuzz.json"]})");
        std::string err;
        if (!assets.load(err)) {
            std::fprintf(stderr, "fuzz assets: %s\n", err.c_str());
            std::abort();
        }
    }
    ~FuzzAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Empty when the load kept its promises (a scene, or a message and nothing left behind).
inline std::string runSceneInput(const std::string& bytes) {
    static FuzzAssets fuzzAssets;
    writeFile(fuzzAssets.root / "scenes/Fuzz.json", bytes);
    kv::World world;
    world.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
    kv::installSceneLoader(world, fuzzAssets.assets);
    std::string err;
    if (world.loadSceneNow("Fuzz", err)) {
        world.step();
        return "";
    }
    if (err.empty()) return "a failed load gave no message";
    if (!world.sceneObjects().empty() || !world.templates().empty()) return "a failed load left objects behind: " + err;
    return "";
}

}  // namespace
