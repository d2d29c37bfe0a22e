// One frame of a busy level: 1,000 components with a frame update (a few of them walk, as
// customers do), 200 routines waiting on seconds or frames, and 20 camera raycasts into 200
// colliders made by a component's update, as the kitchen's press tests make them.
// Target: median at most 5 microseconds per frame. Also a frame of 10,000 components whose update
// does almost nothing (target 15 microseconds): the cost of visiting a component.
#include <benchmark/benchmark.h>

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
        o->addComponent<kv::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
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
