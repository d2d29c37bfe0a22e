// One headless frame of a kitchen at its busiest: the restaurant at level 12 (every seat taken, a
// plate being dragged toward the customers and every grill and hot-dog pan busy with a piece), the
// home kitchen at level 30 and the sea beach at level 20 (below).
// Target: median at most 200 microseconds per frame (1 % of a 20 ms frame at 50 frames a second).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Globals.h"
#include "kitchen/CookingDevice.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/KitchenStations.h"
#include "kitchen/PlateController.h"
#include "kitchen/SideRequestMover.h"
#include "level/MainGameController.h"
#include "platform/assets.h"
#include "platform/backends/sqlite_store.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "themes/home/Eggs.h"
#include "themes/seabeach/Fish.h"
#include "themes/seabeach/IceCream.h"
#include "tutorial/HelpHandController.h"

namespace {

struct Player {
    kv::World& w;
    kv::Vec2 screen(const kv::Vec3& p) const {
        kv::Vec3 s = kv::Camera::main()->worldToScreenPoint(p);
        return {s.x, s.y};
    }
    void send(kv::InputEvent::Kind k, const kv::Vec3& p) {
        w.input().queue({k, screen(p), ""});
        w.step();
    }
    void drag(const kv::Vec3& from, const kv::Vec3& to, bool letGo = true) {
        send(kv::InputEvent::Kind::MouseDown, from);
        for (int i = 1; i <= 20; ++i) send(kv::InputEvent::Kind::MouseMove, kv::Vec3::lerp(from, to, i / 20.f));
        if (letGo) send(kv::InputEvent::Kind::MouseUp, to);
    }
    kv::Vec3 at(const char* name) const { return w.find(name)->transform.position(); }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 50); ++i) w.step();
    }
};

// A career level of a play scene as a level button starts it; false (the benchmark skipped) when
// the assets or the scene cannot be loaded.
bool startLevel(kv::World& w, kv::Assets& assets, benchmark::State& state, const char* scene, int theme, int level) {
    w.setStore(std::make_unique<kv::SqliteStore>(":memory:"));
    std::string err;
    if (!assets.load(err)) {
        state.SkipWithError(err.c_str());
        return false;
    }
    kv::installSceneLoader(w, assets);
    kv::resetStatics();  // every static at its start value, as a fresh app has them
    Globals::currentTheme = theme;
    Globals::currentLavel = level;
    Globals::buildProductList(theme);
    w.store().setString("gameMode", "CAREER");
    if (!w.loadSceneNow(scene, err)) {
        state.SkipWithError(err.c_str());
        return false;
    }
    return true;
}

int busyDevices(kv::World& w) {
    int busy = 0;
    for (kv::GameObject* g : w.sceneObjects())
        if (auto* d = g->getComponent<CookingDevice>(); d && g->activeInHierarchy() && d->isOn) ++busy;
    return busy;
}

// The measured frames: the finger wobbles a little about `at` while it holds what it carries.
void measureWhileHeld(benchmark::State& state, kv::World& w, const Player& p, const kv::Vec3& at) {
    bool left = true;
    for (auto _ : state) {
        w.input().queue({kv::InputEvent::Kind::MouseMove, p.screen(at + kv::Vec3{left ? -0.05f : 0.05f, 0, 0}), ""});
        left = !left;
        w.step();
    }
}

// How every busy-kitchen frame is run: a fixed number of frames, repeated, reported as aggregates.
void busyFrameRuns(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Iterations(400)->Repetitions(10)->ReportAggregatesOnly(true);
}

void BM_RestaurantBusyFrame(benchmark::State& state) {
    kv::World w;
    kv::Assets assets;
    if (!startLevel(w, assets, state, "ThemeRestaurent", 1, 12)) return;

    // The seats fill at the level's gap; then a piece on every grill and pan, and a plate in hand.
    Player p{w};
    p.seconds(28);
    for (const char* device : {"Grill_1", "Grill_2"}) {
        p.drag(p.at("PattyBox"), p.at(device));
        p.seconds(1.1f);
    }
    for (const char* device : {"HotDogPan_1", "HotDogPan_2"}) {
        p.drag(p.at("SausageBox"), p.at(device));
        p.seconds(1.1f);
    }
    p.drag(p.at("BurgerBunBox"), p.at("serverPlate_1"));
    p.seconds(0.5f);
    const kv::Vec3 toward = kv::Vec3{-2.5f, 0.5f, 0};
    p.drag(p.at("serverPlate_1"), toward, false);  // held from here on

    const int busy = busyDevices(w);
    const size_t seated = w.findAllWithTag("customer").size();

    measureWhileHeld(state, w, p, toward);
    state.counters["customers"] = static_cast<double>(seated);
    state.counters["busyDevices"] = busy;
    state.counters["plateHeld"] = IngredientsController::itemIsInHand ? 1 : 0;
}
BENCHMARK(BM_RestaurantBusyFrame)->Apply(busyFrameRuns);

// The home kitchen at level 30 at its busiest: every seat taken, a pasta on each of the four
// grills, an omelette in each of the three pans, every soup slot holding a bowl, and the teapot
// held over a cup (a pour ray every frame).
void BM_HomeBusyFrame(benchmark::State& state) {
    kv::World w;
    kv::Assets assets;
    if (!startLevel(w, assets, state, "ThemeHome", 3, 30)) return;

    Player p{w};
    p.seconds(18);
    for (const char* grill : {"Grill_1", "Grill_2", "Grill_3", "Grill_4"}) {
        p.drag(p.at("Pasta"), p.at(grill));
        p.seconds(0.3f);
    }
    for (const char* pan : {"FryPan_1", "FryPan_2", "FryPan_3"}) {
        p.drag(p.at("Egg"), p.at(pan));
        p.seconds(0.3f);
    }
    for (int bowl = 0; bowl < 3; ++bowl) {
        p.drag(p.at("Soup"), p.at("Soup"));
        p.seconds(0.6f);
    }
    const kv::Vec3 over = p.at("DummyCup1");
    p.drag(p.at("TeaPot"), over, false);  // held from here on

    const int busy = busyDevices(w);
    const size_t seated = w.findAllWithTag("customer").size();
    int omelettes = 0, bowls = 0;
    for (kv::GameObject* g : w.sceneObjects()) {
        omelettes += g->getComponent<EggController>() != nullptr;
        bowls += g->name.rfind("Soup", 0) == 0 && g->getComponent<SideRequestMover>() != nullptr;
    }
    measureWhileHeld(state, w, p, over);
    state.counters["customers"] = static_cast<double>(seated);
    state.counters["busyGrills"] = busy;
    state.counters["omelettes"] = omelettes;
    state.counters["bowls"] = bowls;
    state.counters["potHeld"] = IngredientsController::itemIsInHand ? 1 : 0;
}
BENCHMARK(BM_HomeBusyFrame)->Apply(busyFrameRuns);

// The sea beach at level 20 at its busiest: every seat taken, a plate being dragged toward the
// customers, a fish on both pans and every ice-cream and juice machine working.
void BM_SeaBeachBusyFrame(benchmark::State& state) {
    kv::World w;
    kv::Assets assets;
    if (!startLevel(w, assets, state, "ThemeSeaBeach", 2, 20)) return;
    // The machines work for as long as the measurement lasts (their work is the same each frame).
    const float juiceTime = CoffeeMakerController::processTimer;
    CoffeeMakerController::processTimer = 1000;
    for (kv::GameObject* g : w.sceneObjects())
        if (auto* m = g->getComponent<IceCreamMaker>()) m->processTime = 1000;

    // The seats fill at the level's gap; then a lemon on a plate, a glass in every juice machine,
    // every ice-cream machine started, a fish on both pans, and the plate in hand.
    Player p{w};
    p.seconds(28);
    p.drag(p.at("Lemon"), p.at("singlePlate_1"));
    const char* juices[][2] = {{"OrangeBasket", "OrangeJuicer"}, {"AppleBasket", "AppleJuicer"},
                               {"PomegranateBasket", "PomegranateJuicer"}};
    for (const auto& j : juices) p.drag(p.at(j[0]), p.at(j[1]) + kv::Vec3{0.8f, -0.8f, 0});  // the glass hangs up left
    for (const char* machine : {"IceCreamMaker_Strawberry", "IceCreamMaker_Vanilla", "IceCreamMaker_Chocolate"})
        p.drag(p.at(machine), p.at(machine));
    p.drag(p.at("Fish_1"), p.at("Pan1"));
    p.drag(p.at("Fish_2"), p.at("Pan2"));
    const kv::Vec3 toward = kv::Vec3{-2.5f, 0.5f, 0};
    p.drag(p.at("singlePlate_1"), toward, false);  // held from here on

    int busy = 0;
    for (kv::GameObject* g : w.sceneObjects()) {
        if (!g->activeInHierarchy()) continue;
        if (auto* m = g->getComponent<CoffeeMakerController>(); m && m->isOn) ++busy;
        if (auto* m = g->getComponent<IceCreamMaker>(); m && !m->isEmpty) ++busy;
        if (auto* pan = g->getComponent<SeaPanController>(); pan && !pan->isEmpty) ++busy;
    }
    const size_t seated = w.findAllWithTag("customer").size();
    measureWhileHeld(state, w, p, toward);
    CoffeeMakerController::processTimer = juiceTime;
    state.counters["customers"] = static_cast<double>(seated);
    state.counters["busyDevices"] = busy;
    state.counters["plateHeld"] = IngredientsController::itemIsInHand ? 1 : 0;
}
BENCHMARK(BM_SeaBeachBusyFrame)->Apply(busyFrameRuns);

}  // namespace
