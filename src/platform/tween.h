// Tweens on scene objects: move, scale and shake over time, with a delay, an ease curve, loops and a
// completion callback that calls a named method (registered with FieldBinder::method).
//
//   kv::Tween::scaleFrom(frame, {0.1f, 0.1f, 0.1f},
//                        {.ease = kv::Ease::InBounce, .onComplete = "OnWishAnimComplete"});
//   kv::Tween::moveTo(panel, {0, -0.1f, 0}, {.time = 0.5f, .ease = kv::Ease::OutBounce});
//   kv::Tween::shakeScale(gameObject(), {0.5f, 0.5f, 0.5f},
//                         {.time = 0.5f, .delay = 3, .onComplete = "RepeatAnim", .target = this});
//
// Rules:
// - A tween runs in scaled time (time scale 0 freezes it) unless `unscaled` is set, and starts
//   counting in the frame after the one it was made in.
// - It belongs to the tweened object: it ends, without its callback, when that object is destroyed
//   or deactivated (as timed routines do). A tween asked for on an inactive object does nothing.
// - "To" tweens take their start value when they start, after the delay; "from" tweens put the
//   object at the from value at once and go back to where it was.
// - When a tween starts (after its delay) it ends every running tween of the same kind on the
//   object (moves, scales, position shakes, scale shakes are the four kinds). A tween still in its
//   delay is not affected, so "scale up now, scale down after 1.5 s" works as two tweens.
// - A shake ends where it began; stopped early, it also puts the object back there.
// - The callback runs once, after the last value is set: on `target` when given (the component
//   that asked, usually `this`), else on the first component of the tweened object that has a
//   method of that name. An endless loop never completes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "component.h"
#include "fields.h"
#include "math.h"

namespace kv {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Spring,  // overshoots and settles, like a released spring
};

// The eased value for t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every curve (back, elastic and
// spring curves leave [0, 1] on the way).
float easeValue(Ease e, float t);
// Scene-file names: "linear", "inQuad", "outBounce", "spring", ...
const char* easeName(Ease e);
bool easeFromName(std::string_view name, Ease& out);

enum class TweenLoop {
    None,      // once
    Restart,   // from the start again each cycle
    PingPong,  // forth, then back, ...
};
const char* tweenLoopName(TweenLoop l);
bool tweenLoopFromName(std::string_view name, TweenLoop& out);

struct TweenOptions {
    float time = 1;     // seconds per cycle
    float delay = 0;    // seconds before the tween starts
    Ease ease = Ease::Linear;
    TweenLoop loop = TweenLoop::None;
    int loops = -1;     // cycles when looping; -1 or 0 for endless (for a ping-pong, one cycle is one way)
    bool local = false;  // moves and position shakes in the parent's space instead of the world's
    bool unscaled = false;  // in real time, going on while the game is paused
    std::string onComplete;  // method name, registered with FieldBinder::method
    Component* target = nullptr;  // whose method; null: the tweened object's own components
};

enum class TweenKind { Move, Scale, ShakePosition, ShakeScale };

// What a tween is made on: an object, a pointer to one (null does nothing) or a handle.
struct TweenSubject {
    GameObject* object;
    TweenSubject(GameObject& g) : object(&g) {}
    TweenSubject(GameObject* g) : object(g) {}
    TweenSubject(ObjectRef r) : object(r.get()) {}
};

// Names a started tween; an id of 0 means none was started (empty or inactive object).
struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Tween {
public:
    static TweenId moveTo(TweenSubject s, const Vec3& to, const TweenOptions& o = {});
    static TweenId moveFrom(TweenSubject s, const Vec3& from, const TweenOptions& o = {});
    static TweenId scaleTo(TweenSubject s, const Vec3& to, const TweenOptions& o = {});
    static TweenId scaleFrom(TweenSubject s, const Vec3& from, const TweenOptions& o = {});
    // Random offsets of up to `amount` on each axis, fading out over the time.
    static TweenId shakePosition(TweenSubject s, const Vec3& amount, const TweenOptions& o = {});
    static TweenId shakeScale(TweenSubject s, const Vec3& amount, const TweenOptions& o = {});

    // Ends tweens without their callbacks (shakes put the object back first).
    static void stopAll(TweenSubject s);
    static void stop(TweenSubject s, TweenKind kind);
    static void stop(TweenId id);
    // Started or waiting for its delay.
    static bool isRunning(TweenId id);
    static int count(TweenSubject s);

private:
    static TweenId make(TweenSubject s, TweenKind kind, const Vec3& value, bool fixedFrom, const TweenOptions& o);
};

// The tweens of one object. Added to the object by the first tween made on it; game code never
// adds it. Its `running` field shows in state dumps and scenario expect lines.
class TweenRunner : public Component {
    KV_COMPONENT(TweenRunner)
public:
    int running = 0;
    static void bindFields(FieldBinder<TweenRunner>& b);

    void update() override;
    void onDisable() override;

private:
    friend class Tween;
    struct Entry {
        uint64_t id = 0;
        TweenKind kind = TweenKind::Move;
        TweenOptions options;
        Vec3 from, to;          // moves and scales
        Vec3 amount, origin;    // shakes: origin is where the object was when the shake started
        bool fixedFrom = false;  // a "from" tween: `from` was given, `to` taken when it was made
        bool started = false;
        bool ended = false;
        float elapsed = 0;       // seconds since it was made, delay included
        uint64_t madeInFrame = 0;
        uint32_t noise = 0;      // the shake's own random sequence
        ObjectRef targetObject;  // the callback's component is looked up again through its object
        Component* targetComponent = nullptr;
    };
    struct Callback {
        ObjectRef object;
        Component* component;  // compared only, never followed unless still on the live object
        std::string method;
    };

    static TweenId add(TweenSubject s, Entry e);
    void begin(Entry& e);
    // Applies the value for this moment; true when the tween has run its course.
    bool apply(Entry& e);
    void end(Entry& e, bool putBack);
    Vec3 current(const Entry& e) const;
    void set(const Entry& e, const Vec3& v);
    float shakeNoise(Entry& e);
    std::vector<Entry> entries_;
    static PerWorld<uint64_t> nextId_;
};

template <>
struct FieldCodec<Ease> {
    static const char* typeName() { return "ease"; }
    static void save(const Ease& e, Json& out);
    static bool load(Ease& e, const Json& j, LoadContext&, std::string& err);
    static void copy(Ease& d, const Ease& s, const RefRemap&) { d = s; }
};

// Scene-file names: "once", "loop", "pingPong".
template <>
struct FieldCodec<TweenLoop> {
    static const char* typeName() { return "loop style"; }
    static void save(const TweenLoop& l, Json& out);
    static bool load(TweenLoop& l, const Json& j, LoadContext&, std::string& err);
    static void copy(TweenLoop& d, const TweenLoop& s, const RefRemap&) { d = s; }
};

}  // namespace kv
