// The World: every scene object, the frame loop, timed routines, time, randomness, input,
// scene loading and the platform services (store, audio, app). One World exists per run;
// World::current() is the one game code talks to through the facades below.
//
// A frame, in order:
//   1. input events queued since the last frame are applied
//   2. start() for components that have not started, then every update()
//   3. the timed routines that are due
//   4. every lateUpdate()
//   5. the routines waiting for the end of the frame
//   6. deferred destroys, then a requested scene load
//   7. the store's commit of what the frame changed (unless a level holds it)
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "component.h"
#include "per_world.h"
#include "input.h"
#include "object.h"
#include "routine.h"
#include "store.h"

namespace kv {

class AudioBackend;
class BoxCollider;
class Camera;
class ColliderIndex;

struct TimeState {
    float deltaTime = 0;           // scaled
    float unscaledDeltaTime = 0;
    double time = 0;               // scaled, since start
    double unscaledTime = 0;
    double sceneLoadTime = 0;      // `time` when the current scene was loaded
    float timeScale = 1;
    // Something covers the whole game (an advertisement): scaled time stands still, whatever the
    // time scale says, so a scene that sets its time scale as it opens does not run unseen.
    bool covered = false;
    int targetFrameRate = 60;      // headless frames advance exactly 1 / this
    uint64_t frameCount = 0;
};

// Seeded generator shared by the whole game; the same seed gives the same game on every toolchain.
class RandomSource {
public:
    void seed(uint64_t s) { engine_.seed(static_cast<std::mt19937::result_type>(s)); }
    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);
    float value();  // in [0, 1]
private:
    std::mt19937 engine_{1};
};

// Builds a named scene into the World (the scene file loader, or a test's own function).
// Returns false, with a message, when the scene cannot be built.
using SceneBuilder = std::function<bool(World&, const std::string& scene, std::string& err)>;

// Per-World state of an engine module, with a hook into the frame (the UI toolkit takes the
// presses that land on its widgets here).
class WorldModule {
public:
    virtual ~WorldModule() = default;
    // Right after the frame's input is applied, before any start() or update().
    virtual void afterInput(World&) {}
    // When a scene is about to be built (the old one is cleared): state its objects read as they
    // are made, such as the language of their texts.
    virtual void beforeSceneBuild(World&) {}
    // When a scene has been built and its hooks have run.
    virtual void afterSceneBuild(World&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Inline: game code asks for it in every facade call (Time::deltaTime(), Input::...). The World
    // made last, and while a World runs a frame, loads a scene or hears of the app's pause, that one.
    static World& current() { return *current_; }
    // Makes a World the current one for a while (a test that looks into one of two games).
    class Use {
    public:
        explicit Use(World& w) : was_(current_) { current_ = &w; }
        ~Use() { current_ = was_; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        World* was_;
    };
    // This World's own copies of the game's per-world values (per_world.h).
    std::vector<std::unique_ptr<PerWorldSlot>>& perWorldSlots() { return perWorld_; }
    static bool hasCurrent() { return current_ != nullptr; }

    // ---- objects
    ObjectRef create(const std::string& name, ObjectRef parent = {});
    ObjectRef createTemplate(const std::string& name, ObjectRef parent = {});
    GameObject* resolve(ObjectRef r) const;
    // Deep copy of an object tree with its components' registered fields; references into the
    // tree point to the copy's own parts. The clone is named "<name>(Clone)" and is active if the
    // original is active itself.
    ObjectRef instantiate(ObjectRef original, const Vec3& position, const Vec3& euler = {}, ObjectRef parent = {});
    ObjectRef instantiate(ObjectRef original);  // keeps the original's local transform
    void destroy(ObjectRef r, float delaySeconds = 0);  // at the end of this frame, or after the delay
    void destroyImmediate(ObjectRef r);
    void dontDestroyOnLoad(ObjectRef r);

    // First active object in scene (creation) order; templates are never found.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllNamed(std::string_view name) const;
    // Every live scene object (active or not) in creation order.
    std::vector<GameObject*> sceneObjects() const;
    // The live scene objects (active or not) that carry a component of this class or of one
    // derived from it, in creation order. Kept in an index by class as components come and go, so
    // asking costs what it finds, not the scene.
    std::vector<GameObject*> objectsWith(const ClassInfo& cls) const;
    template <class T>
    std::vector<GameObject*> objectsWith() const { return objectsWith(T::staticClassInfo()); }
    GameObject* findTemplate(std::string_view name) const;
    std::vector<GameObject*> templates() const;

    // ---- frame
    void step();                        // one frame of 1 / targetFrameRate seconds
    void step(float unscaledSeconds);   // one frame of the given real length
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    RandomSource& random() { return random_; }

    // ---- routines
    RoutineId startRoutine(Component& owner, Routine r);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    void stopRoutines(const GameObject& owner);
    size_t routineCount() const;

    // ---- scenes
    void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    // Takes effect at the end of the current frame (at once when called between frames by a front end).
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    void reloadScene();
    // Loads now, between frames. Returns false with a message when the scene cannot be built.
    bool loadSceneNow(const std::string& name, std::string& err);
    const std::string& activeScene() const { return activeScene_; }
    int activeSceneIndex() const;
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    uint64_t scenesLoaded() const { return scenesLoaded_; }
    // While a scene is being built, awake()/onEnable() of components that become active are held
    // back, so that no hook sees a half-built scene. Releasing runs them in the order they were
    // held (scene order); discarding drops them (the build failed and the scene is cleared).
    void holdActivation() { activationHeld_ = true; }
    void releaseActivation();
    void discardHeldActivation();

    // ---- platform services
    void setStore(std::unique_ptr<SettingsStore> s) { store_ = std::move(s); }
    SettingsStore& store();
    bool hasStore() const { return store_ != nullptr; }
    void setAudio(std::unique_ptr<AudioBackend> a);
    AudioBackend& audio();
    void applicationPause(bool paused);  // the app goes to the background (true) or comes back

    void quit() { quitRequested_ = true; }
    // False where the game cannot end itself: a page in a browser cannot close its own tab.
    bool canQuit = true;
    bool quitRequested() const { return quitRequested_; }
    // The game is started again after a quit (the monkey plays on, as a player relaunching would).
    void relaunched() { quitRequested_ = false; }
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // The device's language as the system names it: a tag such as "fr-FR" or "zh-CN", or an English
    // name such as "French" (the front end fills it in; the game maps it to one of its languages).
    std::string systemLanguage = "English";
    // The language the string tables show (text_table.h); change it with setTextLanguage().
    std::string textLanguage = "en";
    int sleepTimeout = -2;  // -2: the system setting; -1: never sleep
    std::time_t now() const;
    std::time_t fixedNow = 0;  // when set, now() returns it (tests, scripted runs)

    // ---- colliders (the physics scene)
    // The enabled colliders of active objects, in the order they were switched on.
    std::vector<BoxCollider*> colliders() const;
    // Their world bounds, packed and filed in a grid for raycasts (collider_index.h); colliders
    // list themselves there, and Physics::raycast brings it up to date.
    ColliderIndex& colliderIndex() { return *colliderIndex_; }
    void registerCamera(Camera* c);
    void unregisterCamera(Camera* c);
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // ---- engine modules
    // Every World gets one module from each factory added before it was made, in the order added.
    static void addModuleFactory(std::function<std::unique_ptr<WorldModule>()> make);
    template <class T>
    T* module() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    // ---- lifecycle plumbing used by GameObject and Component
    void onActiveChanged(GameObject& go);
    void onComponentAttached(GameObject& go, Component& c);
    void onComponentEnabledChanged(Component& c);
    void onTagChanged(GameObject& go, std::string_view from);
    void onNameChanged(GameObject& go, std::string_view from);

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    // A routine's place in the World. Its id holds the slot (low bits) and a count of routines
    // started (high bits), so ids only grow, sort in the order routines were started, and a stale
    // one finds its slot taken by another id.
    struct RoutineEntry {
        uint64_t id = 0;  // 0: a free slot
        Routine::Handle handle;
        Component* owner = nullptr;
        bool running = false;
        bool cancelled = false;
    };
    static constexpr int kRoutineSlotBits = 24;
    struct DelayedDestroy {
        ObjectRef object;
        double at;
    };

    ObjectRef allocate(const std::string& name, ObjectRef parent, bool isTemplate);
    void refreshActive(GameObject& go, bool parentActive);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void markDestroy(GameObject& go);
    void destroyNow(GameObject& go);
    void flushDestroys();
    void enlist(Component& c);
    void compactLists();
    void addToUpdateRuns(size_t index);
    static void runVirtualUpdates(const std::vector<Component*>& list, size_t from, size_t to,
                                  bool (*startLate)(Component&));
    static bool startLate(Component& c);
    void startDueComponents();
    void startIfDue(Component* c);
    void indexObject(GameObject& go);
    void unindexObject(GameObject& go);
    template <class Visit>
    void forEachTagged(std::string_view tag, Visit visit) const;
    void runRoutines(RoutineWait kind);
    void resumeRoutine(uint64_t id);
    RoutineEntry* findRoutine(uint64_t id);
    void cancelRoutine(RoutineEntry& e);
    void freeRoutine(RoutineEntry& e);
    void queueRoutine(const RoutineEntry& e);
    void takeDueRoutines(RoutineWait kind);
    void pruneRoutineQueues();
    void clearScene();
    void applyPendingLoad();
    ObjectRef cloneTree(GameObject& src, ObjectRef parent, std::vector<std::pair<ObjectRef, ObjectRef>>& map);

    // Held while game code runs outside a frame (hooks, a routine's first step, a scene build):
    // destroy() then waits until the outermost call returns, as it waits for the frame's end
    // inside a frame, so no hook or routine ever runs on after its own object was freed.
    class BusyScope {
    public:
        explicit BusyScope(World& w) : w_(w) { ++w_.busy_; }
        ~BusyScope() { w_.leaveBusy(); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        World& w_;
    };
    void leaveBusy();
    void flushDestroyQueue();
    void freeGraveyard();

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<ObjectRef> order_;           // scene objects in creation order (may hold dead refs)
    std::vector<ObjectRef> templateOrder_;
    // Live scene objects by a text of theirs, each list in creation order (so in order_'s order).
    class ObjectsByText {
    public:
        void add(std::string_view text, GameObject& go);
        void remove(std::string_view text, const GameObject& go);
        const std::vector<GameObject*>* find(std::string_view text) const;
        void clear() { lists_.clear(); }

    private:
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> lists_;
    };
    ObjectsByText named_;
    // Untagged objects are left out (they are most objects, and nobody looks for them by tag in a frame).
    ObjectsByText tagged_;
    // Components of scene objects, in attach order: all of them, then one list per frame hook.
    // The update list also holds components with a start() or lateUpdate() until they have
    // started, so that one enabled by an earlier update starts at its place in the order.
    // Destroyed ones stay (their objects read as inactive) until compactLists(), which runs
    // before their memory is freed.
    std::vector<Component*> behaviours_;
    std::vector<Component*> starters_;       // not started yet
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    // updaters_ in runs of one class each, so the frame calls each class's update directly:
    // a run covers the list from the previous run's end to its own.
    struct UpdateRun {
        size_t end;
        UpdateRunner run;
    };
    std::vector<UpdateRun> updateRuns_;
    // Every listed component again, by its class (objectsWith); compacted with the lists above.
    std::unordered_map<const ClassInfo*, std::vector<Component*>> byClass_;
    // The classes that are a class or derive from it, worked out once per class asked about.
    mutable std::unordered_map<const ClassInfo*, std::vector<const ClassInfo*>> classesOf_;
    bool listsDirty_ = false;                // a listed component died or started
    bool startsDue_ = false;                 // a component may have become ready to start
    std::vector<GameObject*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;     // by slot
    std::vector<uint32_t> freeRoutineSlots_;
    size_t liveRoutines_ = 0;                // started, neither finished nor stopped
    uint64_t routinesStarted_ = 0;
    // Who waits for what, so a frame looks only at the routines due: the timed ones in heaps by
    // time, the ones waiting for a frame in lists. An entry of a routine stopped meanwhile is
    // dropped when it comes up.
    struct TimedWait {
        double at;
        uint64_t id;
        bool operator>(const TimedWait& o) const { return at > o.at || (at == o.at && id > o.id); }
    };
    struct FrameWait {
        uint64_t frame;
        uint64_t id;
    };
    std::vector<TimedWait> scaledWaits_, realWaits_;
    std::vector<FrameWait> frameWaits_, endOfFrameWaits_;
    std::vector<uint64_t> dueRoutines_;      // scratch of runRoutines
    uint64_t nextCreation_ = 1;
    std::unique_ptr<ColliderIndex> colliderIndex_;
    std::vector<Camera*> cameras_;
    int busy_ = 0;
    // Destroyed objects wait here until no game code can still be running on them.
    std::vector<std::unique_ptr<GameObject>> graveyard_;

    std::vector<std::unique_ptr<WorldModule>> modules_;
    std::vector<std::unique_ptr<PerWorldSlot>> perWorld_;

    TimeState time_;
    InputState input_;
    RandomSource random_;
    bool inFrame_ = false;

    std::vector<std::string> buildList_;
    SceneBuilder sceneBuilder_;
    std::string activeScene_;
    std::string pendingScene_;
    uint64_t scenesLoaded_ = 0;
    bool activationHeld_ = false;
    std::vector<std::pair<ObjectRef, Component*>> heldActivations_;

    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AudioBackend> audio_;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    World* previous_ = nullptr;
    inline static World* current_ = nullptr;
};

// ---- facades: the short names game code uses

namespace Time {
inline float deltaTime() { return World::current().time().deltaTime; }
inline float unscaledDeltaTime() { return World::current().time().unscaledDeltaTime; }
inline float time() { return static_cast<float>(World::current().time().time); }
inline float unscaledTime() { return static_cast<float>(World::current().time().unscaledTime); }
inline float timeSinceLevelLoad() {
    const TimeState& t = World::current().time();
    return static_cast<float>(t.time - t.sceneLoadTime);
}
inline float timeScale() { return World::current().time().timeScale; }
inline void setTimeScale(float s) { World::current().time().timeScale = s; }
inline int targetFrameRate() { return World::current().time().targetFrameRate; }
inline void setTargetFrameRate(int fps) { World::current().time().targetFrameRate = fps; }
inline uint64_t frameCount() { return World::current().time().frameCount; }
}  // namespace Time

namespace Random {
inline int range(int minInclusive, int maxExclusive) { return World::current().random().range(minInclusive, maxExclusive); }
inline float range(float a, float b) { return World::current().random().range(a, b); }
inline float value() { return World::current().random().value(); }
}  // namespace Random

namespace Input {
inline const InputState& state() { return World::current().input(); }
inline int touchCount() { return state().touchCount(); }
inline const Touch& touch(int i) { return state().touch(i); }
inline bool mouseButton() { return state().mouseButton(); }
inline bool mouseButtonDown() { return state().mouseButtonDown(); }
inline bool mouseButtonUp() { return state().mouseButtonUp(); }
inline Vec3 mousePosition() { return state().mousePosition(); }
inline bool key(std::string_view k) { return state().key(k); }
inline bool keyDown(std::string_view k) { return state().keyDown(k); }
inline bool keyUp(std::string_view k) { return state().keyUp(k); }
inline float horizontalAxis() { return state().horizontalAxis(); }
}  // namespace Input

namespace Scenes {
inline void load(const std::string& name) { World::current().loadScene(name); }
inline void load(int buildIndex) { World::current().loadScene(buildIndex); }
inline void reload() { World::current().reloadScene(); }
inline const std::string& active() { return World::current().activeScene(); }
}  // namespace Scenes

namespace Store {
inline SettingsStore& get() { return World::current().store(); }
inline int getInt(const std::string& k, int def = 0) { return get().getInt(k, def); }
inline float getFloat(const std::string& k, float def = 0) { return get().getFloat(k, def); }
inline std::string getString(const std::string& k, const std::string& def = "") { return get().getString(k, def); }
inline void setInt(const std::string& k, int v) { get().setInt(k, v); }
inline void setFloat(const std::string& k, float v) { get().setFloat(k, v); }
inline void setString(const std::string& k, const std::string& v) { get().setString(k, v); }
inline bool hasKey(const std::string& k) { return get().hasKey(k); }
inline void deleteAll() { get().deleteAll(); }
// A level's changes wait for the commit at its end; a purchase commits at once.
inline void hold() { get().hold(); }
inline bool commit() { return get().commit(); }
}  // namespace Store

// Object helpers in the style of the game code: find, clone, destroy.
inline GameObject* find(std::string_view name) { return World::current().find(name); }
inline GameObject* findWithTag(std::string_view tag) { return World::current().findWithTag(tag); }
inline std::vector<GameObject*> findAllWithTag(std::string_view tag) { return World::current().findAllWithTag(tag); }
inline ObjectRef instantiate(ObjectRef original, const Vec3& pos, const Vec3& euler = {}) {
    return World::current().instantiate(original, pos, euler);
}
inline void destroy(ObjectRef r, float delay = 0) { World::current().destroy(r, delay); }

}  // namespace kv
