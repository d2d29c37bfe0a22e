// How the engine's costs grow with a scene: components, routines and colliders from 10^2 to 10^5,
// each set up from nothing and then run frame by frame. The time per item (per_item) should stay
// flat along each curve: setting up is linear, and a frame costs what changed in it, not what
// merely exists.
//   BM_ComponentsSetup/N, BM_ComponentsFrame/N   N components with a small update
//   BM_RoutinesSetup/N                           N routines started outside a frame
//   BM_RoutinesFrame/N                           N routines waiting, one in a hundred due each frame
//   BM_CollidersSetup/N                          N colliders listed and filed by a first raycast
//   BM_CollidersFrame/N                          N colliders, one in a hundred moving, 20 rays a frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace {

class Stepper : public kv::Component {
    KV_COMPONENT(Stepper)
public:
    int frames = 0;
    static void bindFields(kv::FieldBinder<Stepper>& b) { b.field("frames", &Stepper::frames); }
    void update() override { ++frames; }
};
KV_REGISTER_COMPONENT(Stepper)

// A routine-free holder, so that routine benchmarks measure routines alone.
class Holder : public kv::Component {
    KV_COMPONENT(Holder)
public:
    static void bindFields(kv::FieldBinder<Holder>&) {}
    kv::Routine waitLong() { co_await kv::WaitForSeconds{1e6f}; }
    kv::Routine everySecond(float phase) {
        co_await kv::WaitForSeconds{phase};
        for (;;) co_await kv::WaitForSeconds{1};
    }
};
KV_REGISTER_COMPONENT(Holder)

// Time per item, shown with its unit prefix (228n: 228 nanoseconds).
void perItem(benchmark::State& state, double items) {
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ComponentsSetup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kv::World w;
        for (int i = 0; i < n; ++i) w.create("c")->addComponent<Stepper>();
        w.step();
        benchmark::DoNotOptimize(w.routineCount());
    }
    perItem(state, n);
}

void BM_ComponentsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kv::World w;
    for (int i = 0; i < n; ++i) w.create("c")->addComponent<Stepper>();
    w.step();
    for (auto _ : state) w.step();
    perItem(state, n);
}

void BM_RoutinesSetup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        kv::World w;
        Holder& h = w.create("h")->addComponent<Holder>();
        for (int i = 0; i < n; ++i) h.startRoutine(h.waitLong());
        benchmark::DoNotOptimize(w.routineCount());
    }
    perItem(state, n);
}

void BM_RoutinesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kv::World w;
    Holder& h = w.create("h")->addComponent<Holder>();
    // One in a hundred resumes every second, on staggered phases (at 50 frames a second, one in 50
    // of those is due in a frame); the rest wait a long time.
    const int ticking = (n + 99) / 100;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) h.startRoutine(h.everySecond(0.02f * static_cast<float>(i % 50)));
        else h.startRoutine(h.waitLong());
    }
    w.time().targetFrameRate = 50;
    w.step();
    for (auto _ : state) w.step();
    state.counters["ticking"] = ticking;
    perItem(state, n);
}

// Colliders on a grid whose size follows the count (about one per unit square).
kv::ObjectRef addCollider(kv::World& w, int i, int side) {
    kv::ObjectRef o = w.create("box");
    o->transform.setPosition({static_cast<float>(i % side), static_cast<float>(i / side), 0});
    o->addComponent<kv::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
    return o;
}

int sideFor(int n) { return std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n)))); }

kv::Ray downAt(float x, float y) { return {{x, y, -10}, {0, 0, 1}}; }

void BM_CollidersSetup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int side = sideFor(n);
    for (auto _ : state) {
        kv::World w;
        for (int i = 0; i < n; ++i) addCollider(w, i, side);
        kv::RaycastHit hit;
        benchmark::DoNotOptimize(kv::Physics::raycast(downAt(0, 0), hit));
    }
    perItem(state, n);
}

void BM_CollidersFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int side = sideFor(n);
    kv::World w;
    std::vector<kv::ObjectRef> boxes;
    for (int i = 0; i < n; ++i) boxes.push_back(addCollider(w, i, side));
    kv::RaycastHit hit;
    kv::Physics::raycast(downAt(0, 0), hit);
    const int moving = std::max(1, n / 100);
    int frame = 0, hits = 0;
    for (auto _ : state) {
        ++frame;
        for (int m = 0; m < moving; ++m) {
            kv::Transform& t = boxes[static_cast<size_t>(m) * 100 % boxes.size()]->transform;
            kv::Vec3 p = t.position();
            p.x += (frame & 1) ? 0.3f : -0.3f;
            t.setPosition(p);
        }
        for (int r = 0; r < 20; ++r) {
            const float x = static_cast<float>((r * 7919 + frame) % side), y = static_cast<float>((r * 104729 + frame) % side);
            hits += kv::Physics::raycast(downAt(x, y), hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["moving"] = moving;
    perItem(state, n);
}

#define KV_SCALING(bm) BENCHMARK(bm)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond)
KV_SCALING(BM_ComponentsSetup);
KV_SCALING(BM_ComponentsFrame);
KV_SCALING(BM_RoutinesSetup);
KV_SCALING(BM_RoutinesFrame);
KV_SCALING(BM_CollidersSetup);
KV_SCALING(BM_CollidersFrame);

}  // namespace
