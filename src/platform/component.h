// The base class of every behaviour attached to a scene object, with its lifecycle hooks.
//
// Lifecycle, as the World drives it:
//   awake()        once, when the object is first active in a scene (also for clones)
//   onEnable()     each time the component becomes enabled on an active object (after awake)
//   start()        once, before the component's first update()
//   update()       every frame while enabled and active
//   lateUpdate()   every frame, after all updates and the routines due this frame
//   onDisable()    when disabled, deactivated or destroyed
//   onDestroy()    when destroyed (only if awake ran)
//   onApplicationPause(bool)  the app went to the background (true) or came back (false)
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "object.h"
#include "routine.h"

namespace kv {

struct ClassInfo;
class Component;

// The frame hooks a class overrides. The World visits a component in a frame only for the hooks
// its class has, so a scene full of components with nothing to do each frame costs nothing.
enum FrameHook : unsigned { kStartHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kEveryFrameHook = 7 };

// Given &C::start, &C::update, &C::lateUpdate: a member pointer whose class is Component itself
// names the base's empty hook, so C (and every class between) left that hook alone.
template <class S, class U, class L>
constexpr unsigned frameHooksOf(void (S::*)(), void (U::*)(), void (L::*)()) {
    return (std::is_same_v<S, Component> ? 0u : kStartHook) | (std::is_same_v<U, Component> ? 0u : kUpdateHook) |
           (std::is_same_v<L, Component> ? 0u : kLateUpdateHook);
}

// Runs update() for the components at [from, to) of the World's update list, all of one class,
// starting first any of them not yet started (startLate: false when it is no longer live then).
using UpdateRunner = void (*)(const std::vector<Component*>& list, size_t from, size_t to,
                              bool (*startLate)(Component&));
template <class C>
void runUpdates(const std::vector<Component*>& list, size_t from, size_t to, bool (*startLate)(Component&));

class Component {
public:
    virtual ~Component() = default;
    virtual const ClassInfo& classInfo() const = 0;
    // The frame hooks this component's class overrides (KV_COMPONENT fills it in); a class
    // without the macro is visited for all of them.
    virtual unsigned frameHooks() const { return kEveryFrameHook; }
    // How the frame calls update() on a run of components of this class: KV_COMPONENT gives
    // runUpdates<Class>, which calls Class::update directly (no virtual call per component, and
    // a small update is inlined into the loop); null, for a class without the macro or an object
    // of a subclass without it, is the virtual call.
    virtual UpdateRunner updateRunner() const { return nullptr; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    World& world() const { return owner_->world(); }
    ObjectRef objectRef() const { return owner_->ref(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    // Runs the routine's first step at once, then schedules it.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls a method registered under this name (tween callbacks, button handlers). False when unknown.
    bool invoke(std::string_view method);

    // Hooks are public so that tests can drive a fixture by hand; game code never calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // After a field was written by name (a script's `set`, a tool), for a class that keeps
    // something derived from its fields.
    virtual void onFieldWritten() {}

private:
    friend class World;
    friend class GameObject;
    template <class C>
    friend void runUpdates(const std::vector<Component*>&, size_t, size_t, bool (*)(Component&));
    // In this order so that what a frame reads (the flags at the end) lies next to the first
    // fields of the subclass, which take up the room after them: one cache line, most often,
    // for a component's update.
    // Ids of the routines it started that still run, so stopping them asks for these alone.
    std::vector<uint64_t> routineIds_;
    GameObject* owner_ = nullptr;
    // updateRunner() and frameHooks(), read once when the World takes the component (a null
    // runner: the World's virtual call).
    UpdateRunner runner_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    // enabled_ and the object active in the hierarchy, kept by the World whenever either changes,
    // so a frame asks the component alone (its object sits elsewhere in memory).
    bool live_ = false;
};

// Finding a component asks every component of an object in turn, and a dynamic_cast that fails
// walks the class tree comparing type names. Where the T part of a class of component sits (or
// that it has none) never changes, so each answer is remembered in a table (one per thread) of
// the casts asked lately, one slot per pair of classes (a pair that meets another in its slot
// takes the slot over).
struct ComponentCastAnswer {
    const std::type_info* from = nullptr;  // the component's own class
    const std::type_info* to = nullptr;    // the class asked for
    std::ptrdiff_t offset = 0;             // of the `to` part from the Component part, or kNotA
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    static constexpr unsigned kSlotBits = 12;
};
inline thread_local ComponentCastAnswer componentCastAnswers[1u << ComponentCastAnswer::kSlotBits];

template <class T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    const std::type_info* from = &typeid(*c);
    const std::type_info* to = &typeid(T);
    uint64_t key = reinterpret_cast<uintptr_t>(from) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(to);
    key *= 0xFF51AFD7ED558CCDull;
    ComponentCastAnswer& a = componentCastAnswers[key >> (64 - ComponentCastAnswer::kSlotBits)];
    if (a.from == from && a.to == to)
        return a.offset == ComponentCastAnswer::kNotA ? nullptr
                                                      : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset);
    T* t = dynamic_cast<T*>(c);
    a = {from, to,
         t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : ComponentCastAnswer::kNotA};
    return t;
}

template <class C>
void runUpdates(const std::vector<Component*>& list, size_t from, size_t to, bool (*startLate)(Component&)) {
    // Indexed: an update may attach components, which grows (and may move) the list.
    for (size_t i = from; i < to; ++i) {
        Component* c = list[i];
        if (!c->live_ || (!c->started_ && !startLate(*c))) continue;
        static_cast<C*>(c)->C::update();
    }
}

}  // namespace kv
