// Loading a scene file of 500 objects (target: at most 10 ms). The scene is generated like a busy
// play scene: 100 customers made from a 4-part template (each with overrides and references to its
// own parts and forward to a counter), and 10 counters of 10 objects, every object with a renderer
// and a collider.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_loader.h"

namespace {

// A scene is generated as JSON, written with small catalogues into a temporary asset folder, and
// loaded by name again and again into one World. The folder and the catalogues are prepared once
// per benchmark call, outside the timed loop. BenchSeat is there to give the loader work: plain
// numbers, single references and a list of references to fill in.
class BenchSeat : public kv::Component {
    KV_COMPONENT(BenchSeat)
public:
    int index = 0;
    float patience = 1;
    // Set by each instance, while `frame` and `parts` come from the template.
    kv::ObjectRef counter;
    kv::ObjectRef frame;
    std::vector<kv::ObjectRef> parts;
    // These names are the keys generatedScene() writes, so the two must change together.
    static void bindFields(kv::FieldBinder<BenchSeat>& b) {
        b.field("index", &BenchSeat::index)
            .field("patience", &BenchSeat::patience)
            .field("counter", &BenchSeat::counter)
            .field("frame", &BenchSeat::frame)
            .field("parts", &BenchSeat::parts);
    }
};
KV_REGISTER_COMPONENT(BenchSeat)

kv::Json drawn(const char* look, int order) {
    return {{"Renderer", {{"look", look}, {"material", "Default"}, {"sortingOrder", order}}},
            {"BoxCollider", {{"size", {1, 1, 0.2}}}}};
}

// Gives 100 customers of 4 objects and 10 counters of 10, which makes 500; the template itself is
// extra.
std::string generatedScene() {
    kv::Json customer = {{"name", "Customer"}, {"tag", "customer"}, {"components", drawn("customer", 2)}};
    // The references are child names, and 100 customers have the same ones, so a name alone does
    // not pick out one object in the scene.
    customer["components"]["BenchSeat"] = {{"frame", "WishFrame"}, {"parts", {"Body", "WishFrame", "Patience"}}};
    customer["children"] = kv::Json::array();
    for (const char* part : {"Body", "WishFrame", "Patience"})
        customer["children"].push_back({{"name", part}, {"position", {0, 0.5, 0}}, {"components", drawn(part, 3)}});

    kv::Json objects = kv::Json::array();
    for (int i = 0; i < 100; ++i) {
        // An instance lists only what differs from the template. Customer37 stands at (7, 3) with
        // patience 22 and refers to Counter7.
        kv::Json c = {{"name", "Customer" + std::to_string(i)},
                      {"instance", "Customer"},
                      {"position", {i % 10, i / 10, 0}},
                      {"components",
                       {{"BenchSeat", {{"index", i}, {"patience", 20 + i % 5}, {"counter", "Counter" + std::to_string(i % 10)}}}}}};
        objects.push_back(c);
    }
    // Counters are added after the customers, so every `counter` reference names an object that
    // comes later in the file.
    for (int i = 0; i < 10; ++i) {
        kv::Json counter = {{"name", "Counter" + std::to_string(i)}, {"position", {i, -2, 0}}, {"components", drawn("counter", 1)}};
        counter["children"] = kv::Json::array();
        for (int k = 0; k < 9; ++k)
            counter["children"].push_back(
                {{"name", "Slot" + std::to_string(k)}, {"position", {k * 0.3, 0, 0}}, {"components", drawn("slot", 2)}});
        objects.push_back(counter);
    }
    // The braces round `customer` make a list of one template.
    return kv::Json{{"scene", "Busy"}, {"templates", {customer}}, {"objects", objects}}.dump(2);
}

struct BenchAssets {
    // The process id keeps two runs at the same time out of each other's folder. `root` must stay
    // declared before `assets`, which is constructed from it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kavro-bench-loader-" + std::to_string(::getpid()));
    kv::Assets assets{root.string()};
    BenchAssets() {
        std::filesystem::create_directories(root / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before load() reads them. "Default" is the material drawn() names.
        std::ofstream(root / "build.json") << R"({"scenes": ["Busy"]})";
        std::ofstream(root / "materials.json") << R"({"materials": {"Default": {"color": [1, 1, 1, 1]}}})";
        std::ofstream(root / "sounds.json") << R"({"clips": {}})";
        std::ofstream(root / "scenes/Busy.json") << generatedScene();
        std::string err;
        if (!assets.load(err)) throw std::runtime_error(err);
    }
    ~BenchAssets() { std::filesystem::remove_all(root); }
};

void BM_LoadScene500Objects(benchmark::State& state) {
    // Declared before the world, so the folder and assets outlast it.
    BenchAssets bench;
    kv::World world;
    kv::installSceneLoader(world, bench.assets);
    std::string err;
    for (auto _ : state) {
        // Each load also clears the previous scene, as a real scene change does.
        if (!world.loadSceneNow("Busy", err)) {
            state.SkipWithError(err.c_str());
            // SkipWithError does not leave a range-for loop by itself, so the break is needed.
            break;
        }
    }
    // Read after the timing, from the scene the last load left.
    state.counters["objects"] = static_cast<double>(world.sceneObjects().size());
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
