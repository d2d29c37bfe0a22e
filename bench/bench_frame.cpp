// One frame of a busy level: 1,000 components with a frame update (a few of them walk, as
// customers do), 200 routines waiting on seconds or frames, and 20 camera raycasts into 200
// colliders made by a component's update, as the kitchen's press tests make them.
// Target: median at most 5 microseconds per frame, and at most 1.5 times BM_FrameFloor: the same
// work written as one tight loop with nothing of the engine around it (1,000 virtual calls,
// 100 coroutine resumptions, 20 rays each tested against the 4 boxes of its cell). Also a frame of
// 10,000 components whose update does almost nothing (target 15 microseconds): the cost of
// visiting a component.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace {

// A component with a frame update; every `walkEvery`-th one moves its object a little each frame.
class Ticker : public kv::Component {
    KV_COMPONENT(Ticker)
public:
    float elapsed = 0;
    int ticks = 0;
    bool walks = false;
    static void bindFields(kv::FieldBinder<Ticker>& b) { b.field("elapsed", &Ticker::elapsed).field("ticks", &Ticker::ticks); }
    void update() override {
        elapsed += kv::Time::deltaTime();
        if (elapsed > 1) {
            elapsed = 0;
            ++ticks;
        }
        if (walks) {
            kv::Vec3 p = transform().position();
            p.x = p.x > 9 ? -9 : p.x + 0.05f;
            transform().setPosition(p);
        }
    }
    kv::Routine everyFewSeconds(float seconds) {
        for (;;) {
            co_await kv::WaitForSeconds{seconds};
            ++ticks;
        }
    }
    kv::Routine everyFrame() {
        for (;;) {
            co_await kv::NextFrame{};
            ++ticks;
        }
    }
};
KV_REGISTER_COMPONENT(Ticker)

// Presses 20 screen points through the main camera, as kitchen pieces test a press.
class Presser : public kv::Component {
    KV_COMPONENT(Presser)
public:
    int hits = 0;
    static void bindFields(kv::FieldBinder<Presser>& b) { b.field("hits", &Presser::hits); }
    void update() override {
        kv::Camera* cam = kv::Camera::main();
        for (int i = 0; i < 20; ++i) {
            kv::Vec3 screen{42.f * static_cast<float>(i) + 20.f, 24.f * static_cast<float>(i) + 10.f, 0};
            kv::RaycastHit hit;
            if (kv::Physics::raycast(cam->screenPointToRay(screen), hit)) ++hits;
        }
    }
};
KV_REGISTER_COMPONENT(Presser)

void BM_Frame(benchmark::State& state) {
    kv::World w;
    kv::ObjectRef cam = w.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.setPosition({0, 0, -10});
    cam->addComponent<kv::Camera>();

    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        kv::ObjectRef o = w.create("ticker");
        o->transform.setPosition({static_cast<float>(i % 40) * 0.45f - 9, static_cast<float>(i / 40) * 0.4f - 5, 0});
        Ticker& t = o->addComponent<Ticker>();
        t.walks = i % 50 == 0;  // 20 walkers
        tickers.push_back(&t);
    }
    // 200 colliders on a grid over the screen: some turned, some on the ignored layer, ten on walkers.
    for (int i = 0; i < 200; ++i) {
        kv::ObjectRef o = i < 10 ? tickers[static_cast<size_t>(i) * 50]->objectRef() : w.create("piece");
        if (i >= 10) {
            o->transform.setPosition({static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) - 4.5f,
                                      static_cast<float>(i % 3)});
            if (i % 5 == 0) o->transform.setLocalEulerAngles({0, 0, 30});
            if (i % 17 == 0) o->layer = kv::Physics::kIgnoreRaycastLayer;
        }
        o->addComponent<kv::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
    }
    for (int i = 0; i < 200; ++i) {
        Ticker& t = *tickers[static_cast<size_t>(i) * 5];
        if (i % 2 == 0)
            t.startRoutine(t.everyFewSeconds(0.5f + 0.01f * static_cast<float>(i)));
        else
            t.startRoutine(t.everyFrame());
    }
    kv::ObjectRef presser = w.create("presser");
    presser->addComponent<Presser>();
    w.step();  // every start() has run

    for (auto _ : state) w.step();

    state.counters["routines"] = static_cast<double>(w.routineCount());
    state.counters["colliders"] = static_cast<double>(w.colliders().size());
    state.counters["hits/frame"] = static_cast<double>(presser->getComponent<Presser>()->hits) /
                                   static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);

// ---- the floor: BM_Frame's algorithm with no engine around it

struct FloorUpdater {
    virtual ~FloorUpdater() = default;
    virtual void update(float dt) = 0;
};

struct FloorTicker : FloorUpdater {
    float elapsed = 0;
    int ticks = 0;
    bool walks = false;
    float x = 0;
    void update(float dt) override {
        elapsed += dt;
        if (elapsed > 1) {
            elapsed = 0;
            ++ticks;
        }
        if (walks) x = x > 9 ? -9 : x + 0.05f;
    }
};

// The smallest coroutine that waits a frame: resumed by hand, one handle a routine.
struct FloorRoutine {
    struct promise_type {
        FloorRoutine get_return_object() { return {kv::coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        kv::coro::suspend_always initial_suspend() noexcept { return {}; }
        kv::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    kv::coro::coroutine_handle<promise_type> handle;
};

FloorRoutine floorEveryFrame(int& ticks) {
    for (;;) {
        co_await kv::coro::suspend_always{};
        ++ticks;
    }
}

struct FloorBox {
    float lo[3], hi[3];
};

bool floorSlabs(const float o[3], const float d[3], const FloorBox& b, float& t) {
    float near = 0, far = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0) {
            if (o[a] < b.lo[a] || o[a] > b.hi[a]) return false;
            continue;
        }
        float t0 = (b.lo[a] - o[a]) / d[a], t1 = (b.hi[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    t = near;
    return true;
}

void BM_FrameFloor(benchmark::State& state) {
    std::vector<std::unique_ptr<FloorUpdater>> updaters;
    for (int i = 0; i < 1000; ++i) {
        auto t = std::make_unique<FloorTicker>();
        t->walks = i % 50 == 0;
        updaters.push_back(std::move(t));
    }
    int ticks = 0;
    std::vector<FloorRoutine> routines;
    for (int i = 0; i < 100; ++i) routines.push_back(floorEveryFrame(ticks));
    std::vector<FloorBox> boxes;
    for (int i = 0; i < 80; ++i) {
        const float x = static_cast<float>(i % 20) - 9.5f, y = static_cast<float>(i / 20) - 4.5f;
        boxes.push_back({{x - 0.4f, y - 0.4f, -0.4f}, {x + 0.4f, y + 0.4f, 0.4f}});
    }
    int hits = 0;
    for (auto _ : state) {
        for (auto& u : updaters) u->update(0.02f);
        for (auto& r : routines) r.handle.resume();
        for (int i = 0; i < 20; ++i) {
            const float o[3] = {0.9f * static_cast<float>(i) - 9, 0.5f * static_cast<float>(i) - 5, -10}, d[3] = {0, 0, 1};
            float best = 1e30f, t;
            for (int k = 0; k < 4; ++k)
                if (floorSlabs(o, d, boxes[static_cast<size_t>(i * 4 + k)], t) && t < best) best = t;
            hits += best < 1e30f;
        }
        benchmark::DoNotOptimize(hits);
    }
    for (auto& r : routines) r.handle.destroy();
    state.counters["ticks/frame"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);

// Counts its frames, and nothing else.
class Counter : public kv::Component {
    KV_COMPONENT(Counter)
public:
    int frames = 0;
    static void bindFields(kv::FieldBinder<Counter>& b) { b.field("frames", &Counter::frames); }
    void update() override { ++frames; }
};
KV_REGISTER_COMPONENT(Counter)

// Sets itself up once and then has nothing to do in a frame, like most of a scene's pieces.
class Fixture : public kv::Component {
    KV_COMPONENT(Fixture)
public:
    static void bindFields(kv::FieldBinder<Fixture>&) {}
};
KV_REGISTER_COMPONENT(Fixture)

void BM_PlainUpdates(benchmark::State& state) {
    kv::World w;
    for (int i = 0; i < 10000; ++i) {
        kv::ObjectRef o = w.create("counter");
        o->addComponent<Counter>();
        o->addComponent<Fixture>();  // not visited in a frame
    }
    w.step();
    for (auto _ : state) w.step();
    state.counters["components"] = 20000;
}
BENCHMARK(BM_PlainUpdates)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);

}  // namespace
