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
#include <string_view>

#include "object.h"
#include "routine.h"

namespace kv {

struct ClassInfo;

class Component {
public:
    virtual ~Component() = default;
    virtual const ClassInfo& classInfo() const = 0;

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

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable ran without a matching onDisable
};

}  // namespace kv
