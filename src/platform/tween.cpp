/*
 * Moves, scales and shakes objects over time along ease curves. The Tween functions build an
 * Entry, and TweenRunner::add() places it on a runner component of the object, made on first use.
 * Each update() advances the entries, begins those whose delay is over, applies them, removes the
 * ended ones and only then calls the completion methods. The field running repeats the size of
 * entries_ and has to be set again after every change to that list.
 */
#include "tween.h"

#include <cmath>
#include <cstdio>

#include "enum_names.h"
#include "world.h"

namespace kv {

// ---- ease curves

namespace {
constexpr float kPi = 3.14159265358979f;

// Exactly `a` at 0 and `b` at 1, so a finished tween leaves the very value it was given.
Vec3 blend(const Vec3& a, const Vec3& b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return Vec3::lerp(a, b, t);
}

float outBounce(float t) {
    // Four arcs of falling height; the ball lands at t = 1.
    const float k = 7.5625f, d = 2.75f;
    // k is d squared (2.75 * 2.75 = 7.5625), so each arc ends at exactly 1: the first at t = 1 /
    // 2.75, the last at t = 1, where 0.015625 + 0.984375 = 1. Changing one constant alone makes
    // the curve jump between arcs.
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// At t = 0 the sine is -1 and the result 0, but at t = 1 it is about 1.0005. easeValue() returns
// the exact 1 there.
float outElastic(float t) { return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1; }

float inBack(float t) {
    const float c = 1.70158f;
    // Pulls back before it goes forward: at t = 0.5 the result is about -0.088.
    return (c + 1) * t * t * t - c * t * t;
}

// Eases given on [0, 1] as an "in" curve f: out is 1 - f(1 - t), in-out joins both halves.
template <class F>
float outOf(F f, float t) {
    // With inQuad at t = 0.25 this is 1 - 0.75 * 0.75 = 0.4375.
    return 1 - f(1 - t);
}
template <class F>
float inOutOf(F f, float t) {
    // With inQuad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves meet at 0.5 because
    // f(1) is 1.
    return t < 0.5f ? f(2 * t) / 2 : 1 - f(2 - 2 * t) / 2;
}

float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
// The power alone would start at about 0.001 instead of 0.
float inExpo(float t) { return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10); }
float inElastic(float t) { return 1 - outElastic(1 - t); }
float inBounce(float t) { return 1 - outBounce(1 - t); }

// The codecs write and read these names, so renaming one makes data saved under the old name
// unreadable.
constexpr EnumName<Ease> kEaseNames[] = {
    {Ease::Linear, "linear"},         {Ease::InQuad, "inQuad"},         {Ease::OutQuad, "outQuad"},
    {Ease::InOutQuad, "inOutQuad"},   {Ease::InCubic, "inCubic"},       {Ease::OutCubic, "outCubic"},
    {Ease::InOutCubic, "inOutCubic"}, {Ease::InSine, "inSine"},         {Ease::OutSine, "outSine"},
    {Ease::InOutSine, "inOutSine"},   {Ease::InExpo, "inExpo"},         {Ease::OutExpo, "outExpo"},
    {Ease::InOutExpo, "inOutExpo"},   {Ease::InBack, "inBack"},         {Ease::OutBack, "outBack"},
    {Ease::InOutBack, "inOutBack"},   {Ease::InElastic, "inElastic"},   {Ease::OutElastic, "outElastic"},
    {Ease::InOutElastic, "inOutElastic"}, {Ease::InBounce, "inBounce"}, {Ease::OutBounce, "outBounce"},
    {Ease::InOutBounce, "inOutBounce"},   {Ease::Spring, "spring"},
};

constexpr EnumName<TweenLoop> kLoopNames[] = {{TweenLoop::None, "once"}, {TweenLoop::Restart, "loop"}, {TweenLoop::PingPong, "pingPong"}};
}  // namespace

float easeValue(Ease e, float t) {
    // Both ends are fixed here for every curve, and times outside the range are clamped, so the
    // curves only have to be right in between.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return inQuad(t);
    case Ease::OutQuad: return outOf(inQuad, t);
    case Ease::InOutQuad: return inOutOf(inQuad, t);
    case Ease::InCubic: return inCubic(t);
    case Ease::OutCubic: return outOf(inCubic, t);
    case Ease::InOutCubic: return inOutOf(inCubic, t);
    case Ease::InSine: return inSine(t);
    case Ease::OutSine: return outOf(inSine, t);
    case Ease::InOutSine: return inOutOf(inSine, t);
    case Ease::InExpo: return inExpo(t);
    case Ease::OutExpo: return outOf(inExpo, t);
    case Ease::InOutExpo: return inOutOf(inExpo, t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return outOf(inBack, t);
    case Ease::InOutBack: return inOutOf(inBack, t);
    case Ease::InElastic: return inElastic(t);
    case Ease::OutElastic: return outElastic(t);
    case Ease::InOutElastic: return inOutOf(inElastic, t);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOutOf(inBounce, t);
    case Ease::Spring:
        // A damped swing about the end: overshoots by about a quarter, settles, and is exactly
        // at rest at t = 1, where the cosine passes zero.
        return 1 - std::exp(-6 * t) * std::cos(4.5f * kPi * t);
    }
    return t;
}

const char* easeName(Ease e) { return enumName(kEaseNames, e); }
bool easeFromName(std::string_view name, Ease& out) { return enumFromName(kEaseNames, name, out); }
const char* tweenLoopName(TweenLoop l) { return enumName(kLoopNames, l); }
bool tweenLoopFromName(std::string_view name, TweenLoop& out) { return enumFromName(kLoopNames, name, out); }

void FieldCodec<Ease>::save(const Ease& e, Json& out) { out = easeName(e); }

bool FieldCodec<Ease>::load(Ease& e, const Json& j, LoadContext&, std::string& err) {
    return enumFromJson(kEaseNames, e, j, err);
}

void FieldCodec<TweenLoop>::save(const TweenLoop& l, Json& out) { out = tweenLoopName(l); }

bool FieldCodec<TweenLoop>::load(TweenLoop& l, const Json& j, LoadContext&, std::string& err) {
    return enumFromJson(kLoopNames, l, j, err);
}

// ---- the tweens of an object

PerWorld<uint64_t> TweenRunner::nextId_{1};

void TweenRunner::bindFields(FieldBinder<TweenRunner>& b) { b.field("running", &TweenRunner::running); }

KV_REGISTER_COMPONENT(TweenRunner)

TweenId TweenRunner::add(TweenSubject s, Entry e) {
    GameObject* g = s.object;
    // Nothing is queued for a template or an inactive object; the caller gets an empty id, for
    // which isRunning() says false.
    if (!g || g->isTemplate() || !g->activeInHierarchy()) return {};
    TweenRunner* runner = g->getComponent<TweenRunner>();
    if (!runner) runner = &g->addComponent<TweenRunner>();
    e.id = nextId_++;
    // update() skips the entry in this frame, so its clock starts in the next one whether it was
    // added before or after the runner's turn.
    e.madeInFrame = g->world().time().frameCount;
    // The lowest bit keeps the seed from being zero, a state xorshift never leaves.
    e.noise = static_cast<uint32_t>(e.id * 2654435761u) | 1u;
    if (e.options.target) {
        e.targetObject = e.options.target->objectRef();
        e.targetComponent = e.options.target;
        e.options.target = nullptr;  // only the handle and the comparison pointer are kept
    }
    // A "from" tween ends where the object is now and jumps to its start at once, even with a
    // delay. moveFrom x = -5 on an object at x = 2 stores to = 2, sets x to -5 and later travels
    // back to 2.
    if (e.fixedFrom) {
        e.to = runner->current(e);
        runner->set(e, e.from);
    }
    runner->entries_.push_back(std::move(e));
    runner->running = static_cast<int>(runner->entries_.size());
    return {runner->entries_.back().id};
}

// Has to read the same space that set() writes; otherwise a shake would put a world position back
// as a local one. Scale is local whatever the option says.
Vec3 TweenRunner::current(const Entry& e) const {
    switch (e.kind) {
    case TweenKind::Move:
    case TweenKind::ShakePosition: return e.options.local ? transform().localPosition() : transform().position();
    case TweenKind::Scale:
    case TweenKind::ShakeScale: return transform().localScale();
    }
    return {};
}

void TweenRunner::set(const Entry& e, const Vec3& v) {
    switch (e.kind) {
    case TweenKind::Move:
    case TweenKind::ShakePosition:
        if (e.options.local)
            transform().setLocalPosition(v);
        else
            transform().setPosition(v);
        break;
    case TweenKind::Scale:
    case TweenKind::ShakeScale: transform().setLocalScale(v); break;
    }
}

float TweenRunner::shakeNoise(Entry& e) {
    // xorshift32: each shake has its own sequence, so shaking never moves the game's own random draws.
    uint32_t x = e.noise;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    e.noise = x;
    // Maps the 32-bit value to the range -1 to 1.
    return static_cast<float>(x) / 4294967295.f * 2 - 1;
}

// A tween replaces an earlier one of its kind when it begins, not when it is added, so the old one
// runs on through the new one's delay. The replaced tween does not call its onComplete. Move and
// ShakePosition are different kinds and do not end each other.
void TweenRunner::begin(Entry& e) {
    // This has to come before the value is read below: ending a running shake puts its object
    // back, so the new shake takes the resting place as its origin and not a shaken one.
    for (Entry& other : entries_)
        if (&other != &e && other.started && !other.ended && other.kind == e.kind) end(other, true);
    e.started = true;
    if (e.kind == TweenKind::ShakePosition || e.kind == TweenKind::ShakeScale)
        e.origin = current(e);
    else if (!e.fixedFrom)
        e.from = current(e);
}

void TweenRunner::end(Entry& e, bool putBack) {
    // Only a shake is put back; a stopped move or scale stays where it got to. Before the start
    // origin has not been read, and after the end the value may belong to another tween.
    if (putBack && e.started && !e.ended && (e.kind == TweenKind::ShakePosition || e.kind == TweenKind::ShakeScale))
        set(e, e.origin);
    e.ended = true;
}

bool TweenRunner::apply(Entry& e) {
    const TweenOptions& o = e.options;
    const float kSlack = 1e-5f;  // frame times summed in floats land a hair short of the end
    float active = e.elapsed - o.delay;
    float p;  // position within the current cycle, 0 to 1
    bool finished;
    // No duration means straight to the end, even for an endless loop, and avoids a division by
    // zero.
    if (o.time <= 0) {
        p = 1;
        finished = true;
    } else {
        float raw = active / o.time;
        // A looping tween with loops at 0 or below runs until it is stopped.
        bool endless = o.loop == TweenLoop::None ? false : o.loops <= 0;
        int cycles = o.loop == TweenLoop::None ? 1 : o.loops;
        // With time 0.5 and 3 loops, an active time of 1.5 gives raw = 3 and finishes.
        finished = !endless && raw + kSlack >= static_cast<float>(cycles);
        if (o.loop == TweenLoop::None) {
            p = finished ? 1 : raw;
        } else {
            float whole = std::floor(raw);
            float frac = raw - whole;
            // Odd cycles of a ping-pong run back: raw = 1.25 is cycle 1 with frac 0.25, so p is
            // 0.75.
            bool backwards = o.loop == TweenLoop::PingPong && static_cast<long long>(whole) % 2 == 1;
            // The last frame seldom lands on the end, so p is set outright: 0 after an even number
            // of ping-pong cycles, which end at the start, otherwise 1.
            if (finished)
                p = o.loop == TweenLoop::PingPong && cycles % 2 == 0 ? 0 : 1;
            else
                p = backwards ? 1 - frac : frac;
        }
    }
    switch (e.kind) {
    case TweenKind::Move:
    case TweenKind::Scale: set(e, blend(e.from, e.to, easeValue(o.ease, p))); break;
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale:
        if (finished) {
            set(e, e.origin);
        } else {
            // For a shake the ease shapes the fading: with a linear ease at p = 0.25, an amount of
            // 0.2 swings by at most 0.15.
            float fade = 1 - easeValue(o.ease, p);
            // Braces evaluate from left to right, so x, y and z take their draws in a fixed order.
            Vec3 offset{shakeNoise(e) * e.amount.x, shakeNoise(e) * e.amount.y, shakeNoise(e) * e.amount.z};
            set(e, e.origin + offset * fade);
        }
        break;
    }
    return finished;
}

void TweenRunner::update() {
    const TimeState& t = world().time();
    // Collected instead of called in the loop: a callback that adds a tween could move entries_ in
    // memory while e still refers into it.
    std::vector<Callback> callbacks;
    // Index loop: begin() may end other entries, but nothing is added or removed until the end.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.ended || e.madeInFrame == t.frameCount) continue;
        // elapsed counts the delay too; apply() subtracts it.
        e.elapsed += e.options.unscaled ? t.unscaledDeltaTime : t.deltaTime;
        if (!e.started) {
            // The part of a frame beyond the delay is not lost: with a delay of 0.1 and frames of
            // 0.04, the third frame begins the tween at an active time of 0.02.
            if (e.elapsed + 1e-6f < e.options.delay) continue;
            begin(e);
        }
        if (apply(e)) {
            e.ended = true;
            if (!e.options.onComplete.empty())
                callbacks.push_back({e.targetObject, e.targetComponent, e.options.onComplete});
        }
    }
    // Finished entries go before the callbacks run, so a callback that asks count() or isRunning()
    // no longer sees them.
    std::erase_if(entries_, [](const Entry& e) { return e.ended; });
    running = static_cast<int>(entries_.size());

    // Callbacks last: they may start new tweens here, deactivate or destroy the object.
    ObjectRef self = objectRef();
    // An earlier callback may have destroyed this runner, so the loop uses only local copies and
    // handles, no members.
    for (const Callback& cb : callbacks) {
        if (cb.component) {
            GameObject* g = cb.object.get();
            if (!g) continue;  // the component that asked is gone
            // The stored pointer is only compared, not followed, since the component may have been
            // removed while its object lives on. Without a match nothing is called.
            for (const auto& c : g->components()) {
                if (c.get() != cb.component) continue;
                if (!c->invoke(cb.method))
                    std::fprintf(stderr, "kavro: tween on \"%s\": %s has no method \"%s\"\n",
                                 self ? self->name.c_str() : "?", c->classInfo().name.c_str(), cb.method.c_str());
                break;
            }
        } else if (GameObject* g = self.get()) {
            // Without a target, the object's components are asked in order and the first that has
            // the method takes the call.
            bool called = false;
            for (size_t k = 0; k < g->components().size() && !called; ++k)
                called = g->components()[k]->invoke(cb.method);
            if (!called)
                std::fprintf(stderr, "kavro: tween on \"%s\": no component there has a method \"%s\"\n",
                             g->name.c_str(), cb.method.c_str());
        }
    }
}

void TweenRunner::onDisable() {
    // Shakes are put back, and no completion method is called. Tween::stopAll() comes through here
    // as well.
    for (Entry& e : entries_) end(e, true);
    entries_.clear();
    running = 0;
}

// ---- the facade

TweenId Tween::make(TweenSubject s, TweenKind kind, const Vec3& value, bool fixedFrom, const TweenOptions& o) {
    TweenRunner::Entry e;
    e.kind = kind;
    e.options = o;
    e.fixedFrom = fixedFrom;
    // The value goes where its kind needs it: the strength of a shake, the start of a "from" tween
    // or the end of a "to" tween. The other end is read from the object, by add() for "from" and
    // by begin() for "to".
    if (kind == TweenKind::ShakePosition || kind == TweenKind::ShakeScale)
        e.amount = value;
    else if (fixedFrom)
        e.from = value;
    else
        e.to = value;
    return TweenRunner::add(s, std::move(e));
}

TweenId Tween::moveTo(TweenSubject s, const Vec3& to, const TweenOptions& o) { return make(s, TweenKind::Move, to, false, o); }
TweenId Tween::moveFrom(TweenSubject s, const Vec3& from, const TweenOptions& o) {
    return make(s, TweenKind::Move, from, true, o);
}
TweenId Tween::scaleTo(TweenSubject s, const Vec3& to, const TweenOptions& o) { return make(s, TweenKind::Scale, to, false, o); }
TweenId Tween::scaleFrom(TweenSubject s, const Vec3& from, const TweenOptions& o) {
    return make(s, TweenKind::Scale, from, true, o);
}
TweenId Tween::shakePosition(TweenSubject s, const Vec3& amount, const TweenOptions& o) {
    return make(s, TweenKind::ShakePosition, amount, false, o);
}
TweenId Tween::shakeScale(TweenSubject s, const Vec3& amount, const TweenOptions& o) {
    return make(s, TweenKind::ShakeScale, amount, false, o);
}

void Tween::stopAll(TweenSubject s) {
    if (!s.object) return;
    if (TweenRunner* r = s.object->getComponent<TweenRunner>()) r->onDisable();
}

void Tween::stop(TweenSubject s, TweenKind kind) {
    if (!s.object) return;
    TweenRunner* r = s.object->getComponent<TweenRunner>();
    if (!r) return;
    // Tweens still waiting for their delay are dropped too; end() has nothing to put back for
    // them.
    for (TweenRunner::Entry& e : r->entries_)
        if (e.kind == kind) r->end(e, true);
    std::erase_if(r->entries_, [](const TweenRunner::Entry& e) { return e.ended; });
    r->running = static_cast<int>(r->entries_.size());
}

namespace {
// Visits the runners of the current World until f returns true. Without a World f is not called,
// so stop() does nothing and isRunning() says false.
template <class F>
void forRunners(F f) {
    if (!World::hasCurrent()) return;
    for (GameObject* g : World::current().objectsWith<TweenRunner>())
        if (TweenRunner* r = g->getComponent<TweenRunner>())
            if (f(*r)) return;
}
}  // namespace

void Tween::stop(TweenId id) {
    forRunners([&](TweenRunner& r) {
        for (TweenRunner::Entry& e : r.entries_)
            if (e.id == id.value && !e.ended) {
                r.end(e, true);
                // Erasing invalidates the iterators of the loop around it, so the function has to
                // return without another step.
                std::erase_if(r.entries_, [](const TweenRunner::Entry& x) { return x.ended; });
                r.running = static_cast<int>(r.entries_.size());
                return true;
            }
        return false;
    });
}

bool Tween::isRunning(TweenId id) {
    bool found = false;
    if (!id) return false;
    forRunners([&](TweenRunner& r) {
        // A tween still in its delay counts as running.
        for (const TweenRunner::Entry& e : r.entries_)
            if (e.id == id.value && !e.ended) found = true;
        return found;
    });
    return found;
}

int Tween::count(TweenSubject s) {
    if (!s.object) return 0;
    TweenRunner* r = s.object->getComponent<TweenRunner>();
    // Includes the tweens that wait for their delay.
    return r ? r->running : 0;
}

}  // namespace kv
