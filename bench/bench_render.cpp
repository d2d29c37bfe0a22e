// One frame drawn by SDL's software renderer at 854 x 480: a busy synthetic kitchen (about 150
// renderers of emoji, shapes and layered looks, text meshes and a HUD of widgets), and each play
// scene as its file builds it, stepped a few seconds so customers are in; each with what does not
// change kept in the still layer, and drawn in full (/inFull) to compare. Target: 1.5 ms median
// with the layer.
#include <benchmark/benchmark.h>

#if KV_HAVE_SDL
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/backends/sdl_scene.h"
#include "platform/backends/sdl_screenshot.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/still_layer.h"
#include "platform/ui.h"

namespace {

// A World is built and stepped first, then drawn over and over into an in-memory surface, and only
// the drawing is timed. One SoftwareTarget, reached through target(), serves every benchmark in
// the process, while each benchmark call makes its own World. Both benchmarks draw one untimed
// frame before the loop, then call frame() without stepping, so each timed frame shows the same
// scene. The synthetic kitchen is put together in code, and the play scenes come from the assets
// on disk.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<kv::sdl::SceneDrawer> drawer;
    // SDL_Init(0) starts no subsystem, so no window or display is needed. The art catalogue has to
    // be ready before the drawer is given its instance, and failures there or in init() are thrown
    // with their message.
    SoftwareTarget() {
        SDL_Init(0);
        std::string err;
        if (!kv::sdl::ensureArtCatalogue(kv::defaultAssetRoot(), err)) throw std::runtime_error(err);
        // The software renderer draws straight into this surface, so the surface must outlive it.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 854, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<kv::sdl::SceneDrawer>(renderer, kv::ArtCatalogue::instance());
        if (!drawer->init(err)) throw std::runtime_error(err);
    }
    ~SoftwareTarget() {
        // The drawer was built on the renderer and has to go first. Left to ordinary member
        // destruction, it would go after this body, when the renderer is already destroyed.
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame(kv::World& w) {
        drawer->draw(w);
        // SDL may queue draw calls until the present, so this call keeps the pixel work inside the
        // timed frame.
        SDL_RenderPresent(renderer);
        drawer->endFrame();
    }
};

SoftwareTarget& target() {
    // Built on the first call, so a run that selects none of these benchmarks sets up no renderer.
    // If the constructor throws, the next call tries again.
    static SoftwareTarget t;
    return t;
}

// The look also serves as the object's name, so names repeat within a world. The size goes to the
// renderer and leaves the transform's scale alone.
void addRenderer(kv::World& w, const std::string& look, kv::Vec3 at, kv::Vec3 size, int order, kv::Color tint = {}) {
    kv::ObjectRef o = w.create(look);
    o->transform.setPosition(at);
    auto& r = o->addComponent<kv::Renderer>();
    r.look = look;
    r.size = size;
    r.sortingOrder = order;
    r.material.color = tint;
}

// A full kitchen: room, counters, 12 dispensers, 4 grills with pieces, machines, plates with
// stacked dishes, 6 customers with wishes and patience bars, rising money, and a HUD.
void buildBusyKitchen(kv::World& w) {
    kv::ObjectRef cam = w.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.setPosition({0, 0, -10});
    cam->addComponent<kv::Camera>();
    // Sorting orders run from -10 for the room to 9 for the loose items. The addRenderer calls in
    // this function come to 150.
    addRenderer(w, "bg_restaurant", {0, 0, 5}, {17.8f, 10, 1}, -10);
    addRenderer(w, "counter", {0, -3.2f, 4}, {17.8f, 2.6f, 1}, -5);
    const char* dispensers[] = {"bunDispenser", "pattyDispenser", "cheeseDispenser", "lettuceDispenser",
                                "tomatoDispenser", "sausageDispenser", "hotDogBunDispenser", "ketchupDispenser",
                                "mustardDispenser", "cupDispenser", "glassDispenser", "popcornDispenser"};
    for (int i = 0; i < 12; ++i) addRenderer(w, dispensers[i], {-7.6f + 1.38f * i, -4.3f, 0}, {1.2f, 1.1f, 1}, 1);
    for (int i = 0; i < 4; ++i) {
        addRenderer(w, i % 2 ? "grillOn" : "grill", {-6.f + 2.6f * i, -2.4f, 0}, {2.2f, 1.2f, 1}, 1);
        // The two pieces sit half a unit either side of the grill's centre: for i = 0 the grill is
        // at x = -6 and they are at -6.5 and -5.5.
        for (int k = 0; k < 2; ++k)
            addRenderer(w, k ? "pattyCooked" : "sausageRaw", {-6.5f + 2.6f * i + k, -2.4f, -0.1f}, {0.9f, 0.25f, 1}, 2);
    }
    const char* machines[] = {"coffeeMakerOn", "juiceMaker", "popcornMakerOn"};
    for (int i = 0; i < 3; ++i) addRenderer(w, machines[i], {4.4f + 1.3f * i, -2.2f, 0}, {1.2f, 1.4f, 1}, 1);
    addRenderer(w, "trashBin", {8.2f, -2.2f, 0}, {0.9f, 1.1f, 1}, 1);
    for (int p = 0; p < 4; ++p) {
        float x = -6.f + 3.f * p;
        addRenderer(w, "plate", {x, -0.9f, 0}, {1.6f, 0.6f, 1}, 2);
        const char* stack[] = {"bunBottom", "pattyCooked", "cheeseSlice", "lettuceLeaf", "tomatoSlice", "bunTop"};
        // Each layer is 0.16 higher, 0.01 nearer the camera and one sorting order later than the
        // one below, so the overlapping dishes have a fixed order. The top bun (s = 5) ends at y =
        // 0 with order 8.
        for (int s = 0; s < 6; ++s) addRenderer(w, stack[s], {x, -0.8f + 0.16f * s, -0.1f - 0.01f * s}, {1, 0.3f, 1}, 3 + s);
    }
    const char* people[] = {"customer1", "customerBoy", "customerGirl", "customerGranny", "customerChef", "customerBoyAngry"};
    const char* wishes[] = {"burger", "hotDog", "coffee", "popcorn", "orangeJuice", "cheeseBurger"};
    for (int c = 0; c < 6; ++c) {
        float x = -7.f + 2.8f * c;
        addRenderer(w, people[c], {x, 1.6f, 1}, {1.6f, 2.6f, 1}, 5, c == 5 ? kv::Color{0.5f, 0.5f, 0.5f, 1} : kv::Color{});
        addRenderer(w, "wishFrame", {x, 3.9f, 0}, {2.2f, 1.2f, 1}, 6);
        addRenderer(w, wishes[c], {x - 0.45f, 3.95f, -0.1f}, {0.8f, 0.8f, 1}, 7);
        // The second wish is two places further on and wraps round: customer 5 gets index 7 % 6 =
        // 1, the hot dog.
        addRenderer(w, wishes[(c + 2) % 6], {x + 0.45f, 3.95f, -0.1f}, {0.8f, 0.8f, 1}, 7);
        addRenderer(w, "barBack", {x, 3.2f, 0}, {2.f, 0.14f, 1}, 7);
        // Shifted 0.3 left so that both bars share a left edge: 1.4 / 2 + 0.3 = 1.0, half the back
        // bar's width. The fill covers 70 % of it.
        addRenderer(w, "barFill", {x - 0.3f, 3.2f, -0.1f}, {1.4f, 0.1f, 1}, 8);
    }
    // Two rows of 28: i = 28 starts again at x = -8, 1.1 higher. Every fourth item has alpha 0.5,
    // so 14 of the 56 are half transparent.
    for (int i = 0; i < 56; ++i)  // loose items on the counter, in racks and in hand
        addRenderer(w, wishes[i % 6], {-8.f + 0.57f * (i % 28), -0.1f + 0.2f * (i % 3) + 1.1f * (i / 28), -0.5f}, {0.6f, 0.6f, 1}, 9,
                    {1, 1, 1, i % 4 ? 1.f : 0.5f});
    for (int t = 0; t < 3; ++t) {
        kv::ObjectRef o = w.create("Money");
        o->transform.setPosition({-4.f + 4.f * t, 2.8f, 0});
        o->addComponent<kv::TextMesh>().text = "+$" + std::to_string(12 + t);
    }
    kv::ObjectRef canvas = w.create("Canvas");
    canvas->addComponent<kv::UIRoot>();
    // Widgets are children of the canvas and placed in its local coordinates, whose numbers are
    // far larger than the world positions above.
    auto widget = [&](const std::string& name, kv::Vec3 at) {
        kv::ObjectRef o = w.create(name, canvas);
        o->transform.setLocalPosition(at);
        return o;
    };
    // Boxes 130 wide stand 150 apart, leaving gaps of 20. Each label shares its box's position and
    // size.
    for (int i = 0; i < 4; ++i) {
        auto& frame = widget("Box", {-330.f + 150 * i, 210, 0})->addComponent<kv::UISprite>();
        frame.sprite = "Frame";
        frame.size = {130, 40};
        auto& label = widget("Label", {-330.f + 150 * i, 210, 0})->addComponent<kv::UILabel>();
        label.text = i == 0 ? "$ 120 / 300" : i == 1 ? "00 : 42" : i == 2 ? "Level 7" : "3";
        label.size = {130, 40};
        label.depth = 1;
    }
    auto& coin = widget("Coin", {300, 210, 0})->addComponent<kv::UISprite>();
    coin.sprite = "coin";
    coin.size = {40, 40};
    auto& pause = widget("Pause", {390, 210, 0})->addComponent<kv::UISprite>();
    pause.sprite = "PauseIcon";
    pause.size = {56, 56};
}

// Frames drawn before the measured ones: the textures made, the still layer settled.
constexpr int kSettleFrames = 150;

// What the still layer did over the measured frames, per frame.
struct LayerCounters {
    double calls = 0, fromLayer = 0, relaid = 0, frames = 0;
    void add(const kv::StillLayer::FrameReport& f) {
        calls += static_cast<double>(f.calls);
        fromLayer += static_cast<double>(f.fromLayer);
        relaid += f.layerRedrawn;
        ++frames;
    }
    void report(benchmark::State& state) const {
        const double n = std::max(1.0, frames);
        state.counters["calls"] = calls / n;
        state.counters["still"] = fromLayer / n;
        state.counters["relaid"] = relaid / n;  // frames that drew the layer anew
    }
};

// The busy kitchen with its customers swaying and their patience bars running down, a frame
// apart: what moves is drawn over the still layer (or, with the layer off, everything anew).
void BM_RenderBusyKitchen(benchmark::State& state, bool stillLayer) {
    SoftwareTarget& t = target();
    t.drawer->keepStillLayer(stillLayer);
    kv::World w;
    buildBusyKitchen(w);
    w.step();
    std::vector<kv::GameObject*> moving;
    for (kv::GameObject* g : w.sceneObjects())
        if (g->name.rfind("customer", 0) == 0 || g->name == "barFill") moving.push_back(g);
    size_t renderers = 0;
    for (kv::GameObject* g : w.sceneObjects()) renderers += g->getComponents<kv::Renderer>().size();
    for (int i = 0; i < kSettleFrames; ++i) t.frame(w);  // makes the textures, settles the still layer
    int frame = 0;
    LayerCounters layer;
    for (auto _ : state) {
        ++frame;
        for (kv::GameObject* g : moving) {
            kv::Vec3 p = g->transform.position();
            p.x += (frame % 40 < 20 ? 0.01f : -0.01f);
            g->transform.setPosition(p);
        }
        t.frame(w);
        layer.add(t.drawer->stillLayer().lastFrame());
    }
    state.counters["renderers"] = static_cast<double>(renderers);
    if (stillLayer) layer.report(state);
}

// A play scene as its file builds it, after `frames` of play (customers walk in after the intro),
// played on a frame between drawings (the stepping is not counted).
void BM_RenderPlayScene(benchmark::State& state, const std::string& scene, int frames, bool stillLayer) {
    SoftwareTarget& t = target();
    t.drawer->keepStillLayer(stillLayer);
    kv::Assets assets;
    kv::World w;
    std::string err;
    if (!assets.load(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    w.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
    kv::installSceneLoader(w, assets);
    if (!w.loadSceneNow(scene, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    // The last seconds drawn too, so the still layer has settled as in a level played from its start.
    for (int i = 0; i < frames && !w.quitRequested(); ++i) {
        w.step();
        if (i + kSettleFrames >= frames) t.frame(w);
    }
    size_t renderers = 0;
    for (kv::GameObject* g : w.sceneObjects())
        if (g->activeInHierarchy()) renderers += g->getComponents<kv::Renderer>().size();
    LayerCounters layer;
    for (auto _ : state) {
        state.PauseTiming();
        w.step();
        state.ResumeTiming();
        t.frame(w);
        layer.add(t.drawer->stillLayer().lastFrame());
    }
    state.counters["renderers"] = static_cast<double>(renderers);
    if (stillLayer) layer.report(state);
}

// Frames of play before the measured frame: KV_BENCH_PLAY_FRAMES, default 12 s at 50 fps.
int playFrames() {
    const char* env = std::getenv("KV_BENCH_PLAY_FRAMES");
    // atoi turns text that is not a number into 0, which means no play at all before drawing.
    return env ? std::atoi(env) : 600;
}

const int kRegistered = [] {
    for (bool still : {true, false}) {
        const std::string how = still ? "" : "/inFull";
        benchmark::RegisterBenchmark(("BM_RenderBusyKitchen" + how).c_str(),
                                     [still](benchmark::State& s) { BM_RenderBusyKitchen(s, still); })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        for (const char* scene : {"ThemeRestaurent", "ThemeSeaBeach", "ThemeHome", "ThemeBakery"})
            benchmark::RegisterBenchmark(("BM_RenderPlayScene/" + std::string(scene) + how).c_str(),
                                         [scene, still](benchmark::State& s) { BM_RenderPlayScene(s, scene, playFrames(), still); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    }
    return 0;
}();

}  // namespace
#endif  // KV_HAVE_SDL
