#include "world.h"

#include <algorithm>
#include <cstdio>

#include "audio.h"
#include "collider_index.h"
#include "fields.h"
#include "physics.h"
#include "store_notice_panel.h"

namespace kv {

namespace {
std::vector<std::function<std::unique_ptr<WorldModule>()>>& moduleFactories() {
    static std::vector<std::function<std::unique_ptr<WorldModule>()>> factories;
    return factories;
}
}  // namespace

void World::addModuleFactory(std::function<std::unique_ptr<WorldModule>()> make) {
    moduleFactories().push_back(std::move(make));
}

World::World() : colliderIndex_(std::make_unique<ColliderIndex>()), audio_(std::make_unique<SilentAudio>()) {
    previous_ = current_;
    current_ = this;
    slots_.push_back({});  // index 0 is never used, so a zero handle is always empty
    for (auto& make : moduleFactories()) modules_.push_back(make());
}

World::~World() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Objects go without hooks: the run is over.
    behaviours_.clear();
    byClass_.clear();
    starters_.clear();
    updaters_.clear();
    updateRuns_.clear();
    lateUpdaters_.clear();
    colliderIndex_->clear();
    cameras_.clear();
    named_.clear();
    tagged_.clear();
    for (auto& s : slots_) s.object.reset();
    graveyard_.clear();
    if (current_ == this) current_ = previous_;
}

std::vector<std::unique_ptr<PerWorldSlot>>& currentPerWorldSlots() {
    static std::vector<std::unique_ptr<PerWorldSlot>> noWorld;  // read before any World exists
    return World::hasCurrent() ? World::current().perWorldSlots() : noWorld;
}

size_t newPerWorldSlot() {
    static size_t next = 0;
    return next++;
}

double routineScaledNow() { return World::current().time().time; }
double routineRealNow() { return World::current().time().unscaledTime; }
uint64_t routineFrameNow() { return World::current().time().frameCount; }

// ---- random

int RandomSource::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Added in 64 bits: a span wider than INT_MAX would overflow an int on the way.
    return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(engine_()) * span) >> 32));
}

float RandomSource::range(float a, float b) { return a + (b - a) * value(); }

float RandomSource::value() { return static_cast<float>(engine_() >> 8) / static_cast<float>((1u << 24) - 1); }

// ---- objects

ObjectRef World::allocate(const std::string& name, ObjectRef parent, bool isTemplate) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    ObjectRef ref{index, slots_[index].generation};
    slots_[index].object = std::make_unique<GameObject>(*this, ref);
    GameObject& go = *slots_[index].object;
    go.name = name;
    go.isTemplate_ = isTemplate;
    go.creationOrder_ = nextCreation_++;
    (isTemplate ? templateOrder_ : order_).push_back(ref);
    if (!isTemplate) indexObject(go);
    if (parent) {
        go.transform.parent_ = parent;
        parent->transform.children_.push_back(ref);
        go.transform.touch();
    }
    refreshActive(go, parent ? parent->activeInHierarchy() : !isTemplate);
    return ref;
}

ObjectRef World::create(const std::string& name, ObjectRef parent) { return allocate(name, parent, false); }

ObjectRef World::createTemplate(const std::string& name, ObjectRef parent) { return allocate(name, parent, true); }

GameObject* World::resolve(ObjectRef r) const {
    if (r.index == 0 || r.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[r.index];
    return s.generation == r.generation ? s.object.get() : nullptr;
}

void World::onComponentAttached(GameObject& go, Component& c) {
    if (go.isTemplate_) return;
    BusyScope busy(*this);
    enlist(c);
    if (go.activeInHierarchy_) activateComponent(c);
}

void World::enlist(Component& c) {
    c.hooks_ = c.frameHooks();
    c.runner_ = c.updateRunner();
    if (!c.runner_) c.runner_ = runVirtualUpdates;
    behaviours_.push_back(&c);
    byClass_[&c.classInfo()].push_back(&c);
    if (c.hooks_ == 0) return;  // nothing to do in any frame
    starters_.push_back(&c);
    updaters_.push_back(&c);
    addToUpdateRuns(updaters_.size() - 1);
    if (c.hooks_ & kLateUpdateHook) lateUpdaters_.push_back(&c);
    startsDue_ = true;
}

void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // A destroyed component's object no longer sits in its slot (the memory is still there: it
    // waits in the graveyard until after this).
    auto dead = [this](const Component* c) { return resolve(c->owner_->ref()) != c->owner_; };
    std::erase_if(behaviours_, dead);
    std::erase_if(starters_, [&](const Component* c) { return c->started_ || dead(c); });
    std::erase_if(updaters_, [&](const Component* c) {
        return dead(c) || (c->started_ && !(c->hooks_ & kUpdateHook));
    });
    std::erase_if(lateUpdaters_, dead);
    for (auto& [cls, list] : byClass_) std::erase_if(list, dead);
    updateRuns_.clear();
    for (size_t i = 0; i < updaters_.size(); ++i) addToUpdateRuns(i);
}

// Appends the component at updaters_[index] to the runs of one class.
void World::addToUpdateRuns(size_t index) {
    const UpdateRunner run = updaters_[index]->runner_;
    if (!updateRuns_.empty() && updateRuns_.back().run == run)
        updateRuns_.back().end = index + 1;
    else
        updateRuns_.push_back({index + 1, run});
}

void World::runVirtualUpdates(const std::vector<Component*>& list, size_t from, size_t to, bool (*late)(Component&)) {
    for (size_t i = from; i < to; ++i) {
        Component* c = list[i];
        if (c->live_ && (c->started_ || late(*c)) && (c->hooks_ & kUpdateHook)) c->update();
    }
}

bool World::startLate(Component& c) {
    c.owner_->world().startIfDue(&c);
    return c.live_;
}

void World::activateComponent(Component& c) {
    if (activationHeld_) {
        heldActivations_.push_back({c.owner_->ref(), &c});
        return;
    }
    BusyScope busy(*this);
    if (!c.started_) startsDue_ = true;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // awake() may have deactivated the object or disabled the component.
    if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
    }
}

void World::releaseActivation() {
    activationHeld_ = false;
    // Moved out first: a hook may load another scene, which holds and releases its own list.
    std::vector<std::pair<ObjectRef, Component*>> held = std::move(heldActivations_);
    heldActivations_.clear();
    for (auto& [owner, c] : held) {
        // An earlier hook may have destroyed or deactivated the object meanwhile.
        GameObject* go = resolve(owner);
        if (go && go->activeInHierarchy_) activateComponent(*c);
    }
}

void World::discardHeldActivation() {
    activationHeld_ = false;
    heldActivations_.clear();
}

void World::deactivateComponent(Component& c) {
    BusyScope busy(*this);
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
}

void World::onComponentEnabledChanged(Component& c) {
    if (!c.owner_ || c.owner_->isTemplate_ || !c.owner_->activeInHierarchy_) return;
    BusyScope busy(*this);
    if (c.enabled_)
        activateComponent(c);
    else
        deactivateComponent(c);
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    live_ = on && owner_ && owner_->activeInHierarchy();
    if (owner_) owner_->world().onComponentEnabledChanged(*this);
}

void World::onActiveChanged(GameObject& go) {
    BusyScope busy(*this);
    GameObject* p = go.transform.parent_.get();
    refreshActive(go, p ? p->activeInHierarchy_ : !go.isTemplate_);
}

void World::refreshActive(GameObject& go, bool parentActive) {
    bool now = parentActive && go.activeSelf_ && !go.isTemplate_;
    if (now != go.activeInHierarchy_) {
        go.activeInHierarchy_ = now;
        for (auto& c : go.components_) c->live_ = now && c->enabled_;
        // Index loops: a hook may add components; one that deactivates or destroys the object
        // ends the walk, so no component of an inactive or dead object is woken.
        if (now) {
            for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i)
                activateComponent(*go.components_[i]);
        } else {
            stopRoutines(go);
            for (size_t i = 0; i < go.components_.size() && !go.activeInHierarchy_; ++i)
                deactivateComponent(*go.components_[i]);
        }
    }
    // Children are visited after the parent's hooks, as a copy: hooks may re-parent.
    std::vector<ObjectRef> kids = go.transform.children_;
    for (ObjectRef k : kids)
        if (GameObject* child = k.get()) refreshActive(*child, go.activeInHierarchy_);
}

namespace {
class TreeRemap : public RefRemap {
public:
    explicit TreeRemap(const std::vector<std::pair<ObjectRef, ObjectRef>>& m) : map_(m) {}
    ObjectRef map(ObjectRef r) const override {
        for (auto& [from, to] : map_)
            if (from == r) return to;
        return r;
    }

private:
    const std::vector<std::pair<ObjectRef, ObjectRef>>& map_;
};
}  // namespace

ObjectRef World::cloneTree(GameObject& src, ObjectRef parent, std::vector<std::pair<ObjectRef, ObjectRef>>& map) {
    // Created as a template first, so no hook runs before every field has been copied.
    ObjectRef dst = allocate(src.name, {}, true);
    GameObject& d = *resolve(dst);
    d.tag = src.tag;
    d.layer = src.layer;
    d.activeSelf_ = src.activeSelf_;
    d.transform.localPosition_ = src.transform.localPosition_;
    d.transform.localEuler_ = src.transform.localEuler_;
    d.transform.localRotation_ = src.transform.localRotation_;
    d.transform.localScale_ = src.transform.localScale_;
    d.transform.touch();
    if (parent) {
        d.transform.parent_ = parent;
        resolve(parent)->transform.children_.push_back(dst);
    }
    map.push_back({src.ref(), dst});
    for (ObjectRef k : src.transform.children_)
        if (GameObject* child = k.get()) cloneTree(*child, dst, map);
    return dst;
}

ObjectRef World::instantiate(ObjectRef original) {
    GameObject* src = resolve(original);
    if (!src) return {};
    return instantiate(original, src->transform.localPosition_, src->transform.localEuler_);
}

ObjectRef World::instantiate(ObjectRef original, const Vec3& position, const Vec3& euler, ObjectRef parent) {
    GameObject* src = resolve(original);
    if (!src) return {};
    BusyScope busy(*this);
    std::vector<std::pair<ObjectRef, ObjectRef>> map;
    ObjectRef root = cloneTree(*src, {}, map);
    TreeRemap remap(map);

    // Components: fresh instances with the registered fields copied, references remapped.
    for (auto& [from, to] : map) {
        GameObject* s = resolve(from);
        GameObject* d = resolve(to);
        for (auto& c : s->components_) {
            const ClassInfo& info = c->classInfo();
            std::unique_ptr<Component> copy = info.create ? info.create() : nullptr;
            if (!copy) continue;
            for (const FieldInfo* f : info.allFields()) f->copy(copy.get(), c.get(), remap);
            copy->enabled_ = c->enabled_;
            copy->owner_ = d;
            d->components_.push_back(std::move(copy));
        }
    }
    // Now the copies become scene objects: move them from the template list to the scene order.
    for (auto& [from, to] : map) {
        GameObject* d = resolve(to);
        d->isTemplate_ = false;
        std::erase(templateOrder_, to);
        order_.push_back(to);
        d->creationOrder_ = nextCreation_++;
        indexObject(*d);
    }
    GameObject& r = *resolve(root);
    r.name += "(Clone)";
    if (parent) {
        r.transform.parent_ = parent;
        resolve(parent)->transform.children_.push_back(root);
    }
    r.transform.setPosition(position);
    r.transform.setEulerAngles(euler);
    for (auto& [from, to] : map)
        for (auto& c : resolve(to)->components_) enlist(*c);
    GameObject* p = r.transform.parent_.get();
    refreshActive(r, p ? p->activeInHierarchy_ : true);
    return root;
}

void World::markDestroy(GameObject& go) {
    if (go.destroyPending_) return;
    go.destroyPending_ = true;
    destroyQueue_.push_back(&go);
}

void World::destroy(ObjectRef r, float delaySeconds) {
    GameObject* go = resolve(r);
    if (!go) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({r, time_.time + delaySeconds});
        return;
    }
    // Inside a frame, or while game code runs, the object lives on until the end of it.
    if (inFrame_ || busy_ > 0) {
        markDestroy(*go);
        return;
    }
    BusyScope busy(*this);
    destroyNow(*go);
}

void World::destroyImmediate(ObjectRef r) {
    GameObject* go = resolve(r);
    if (!go) return;
    BusyScope busy(*this);
    destroyNow(*go);
}

void World::destroyNow(GameObject& go) {
    ObjectRef self = go.ref();
    // Children first, so each object's hooks still see its parent.
    std::vector<ObjectRef> kids = go.transform.children_;
    for (ObjectRef k : kids)
        if (GameObject* c = resolve(k)) destroyNow(*c);
    if (!resolve(self)) return;  // a hook destroyed it meanwhile

    stopRoutines(go);
    // Index loops: a hook may add a component to the dying object.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        deactivateComponent(c);
        if (c.awoken_) c.onDestroy();
    }
    stopRoutines(go);  // onDestroy may have started one
    go.activeInHierarchy_ = false;
    for (auto& c : go.components_) c->live_ = false;
    go.destroyPending_ = true;
    unindexObject(go);
    if (GameObject* p = go.transform.parent_.get()) std::erase(p->transform.children_, self);
    if (!go.components_.empty()) listsDirty_ = true;
    Slot& s = slots_[self.index];
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    std::unique_ptr<GameObject> dead = std::move(s.object);
    freeSlots_.push_back(self.index);
    // Pending-destroy entries may still point at it.
    std::erase(destroyQueue_, dead.get());
    // A hook or routine of this object may be what asked for the destroy, and still be running:
    // the memory is freed once it has returned.
    graveyard_.push_back(std::move(dead));
}

void World::flushDestroyQueue() {
    while (!destroyQueue_.empty()) destroyNow(*destroyQueue_.front());  // each removes itself
}

void World::freeGraveyard() {
    // A stopped routine's frame was freed when it stopped (or returned), so none outlives the
    // component it belongs to; no list may point into them either.
    compactLists();
    std::vector<std::unique_ptr<GameObject>> dead;
    dead.swap(graveyard_);
}

void World::leaveBusy() {
    // Still counted as busy while flushing, so destroys asked for by these hooks join the queue.
    if (busy_ == 1 && !inFrame_) {
        flushDestroyQueue();
        freeGraveyard();
    }
    --busy_;
}

void World::flushDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].at <= time_.time) {
            if (GameObject* go = resolve(delayedDestroys_[i].object)) markDestroy(*go);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    flushDestroyQueue();
    if (order_.size() > 64 && order_.size() > 2 * (slots_.size() - freeSlots_.size()))
        std::erase_if(order_, [this](ObjectRef r) { return !resolve(r); });
}

void World::dontDestroyOnLoad(ObjectRef r) {
    GameObject* go = resolve(r);
    if (!go) return;
    // Only a root survives; a child is taken out of its parent first.
    if (go->transform.parent_) go->transform.setParent({}, true);
    go->persistent_ = true;
}

GameObject* World::find(std::string_view name) const {
    if (const std::vector<GameObject*>* named = named_.find(name))
        for (GameObject* g : *named)
            if (g->activeInHierarchy_) return g;
    return nullptr;
}

void World::ObjectsByText::add(std::string_view text, GameObject& go) {
    auto it = lists_.find(text);
    if (it == lists_.end()) it = lists_.emplace(std::string(text), std::vector<GameObject*>{}).first;
    std::vector<GameObject*>& list = it->second;
    // Mostly the newest object: it goes at the end.
    auto at = list.empty() || list.back()->creationOrder_ < go.creationOrder_
                  ? list.end()
                  : std::upper_bound(list.begin(), list.end(), go.creationOrder_,
                                     [](uint64_t order, const GameObject* g) { return order < g->creationOrder_; });
    list.insert(at, &go);
}

void World::ObjectsByText::remove(std::string_view text, const GameObject& go) {
    auto it = lists_.find(text);
    if (it == lists_.end()) return;
    std::vector<GameObject*>& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), go.creationOrder_,
                               [](const GameObject* g, uint64_t order) { return g->creationOrder_ < order; });
    if (at != list.end() && *at == &go) list.erase(at);
    // Numbered names (an egg, a glass) come and go by the hundred: their lists go with them.
    if (list.empty()) lists_.erase(it);
}

const std::vector<GameObject*>* World::ObjectsByText::find(std::string_view text) const {
    auto it = lists_.find(text);
    return it == lists_.end() ? nullptr : &it->second;
}

void World::onTagChanged(GameObject& go, std::string_view from) {
    if (!go.indexed_) return;  // a template, or not yet a scene object
    if (from != ObjectTag::kUntagged) tagged_.remove(from, go);
    if (go.tag != ObjectTag::kUntagged) tagged_.add(go.tag, go);
}

void World::onNameChanged(GameObject& go, std::string_view from) {
    if (!go.indexed_) return;
    named_.remove(from, go);
    named_.add(go.name, go);
}

void World::indexObject(GameObject& go) {
    go.indexed_ = true;
    named_.add(go.name, go);
    if (go.tag != ObjectTag::kUntagged) tagged_.add(go.tag, go);
}

void World::unindexObject(GameObject& go) {
    if (!go.indexed_) return;
    go.indexed_ = false;
    named_.remove(go.name, go);
    if (go.tag != ObjectTag::kUntagged) tagged_.remove(go.tag, go);
}

// Calls visit(g) for every active scene object with the tag, in creation order, until it returns true.
template <class Visit>
void World::forEachTagged(std::string_view tag, Visit visit) const {
    if (tag == ObjectTag::kUntagged) {
        for (ObjectRef r : order_)
            if (GameObject* g = resolve(r); g && g->activeInHierarchy_ && g->tag == tag && visit(g)) return;
        return;
    }
    if (const std::vector<GameObject*>* tagged = tagged_.find(tag))
        for (GameObject* g : *tagged)
            if (g->activeInHierarchy_ && visit(g)) return;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachTagged(tag, [&](GameObject* g) {
        found = g;
        return true;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachTagged(tag, [&](GameObject* g) {
        out.push_back(g);
        return false;
    });
    return out;
}

std::vector<GameObject*> World::findAllNamed(std::string_view name) const {
    std::vector<GameObject*> out;
    if (const std::vector<GameObject*>* named = named_.find(name))
        for (GameObject* g : *named)
            if (g->activeInHierarchy_) out.push_back(g);
    return out;
}

std::vector<GameObject*> World::sceneObjects() const {
    std::vector<GameObject*> out;
    for (ObjectRef r : order_)
        if (GameObject* g = resolve(r)) out.push_back(g);
    return out;
}

std::vector<GameObject*> World::objectsWith(const ClassInfo& cls) const {
    auto known = classesOf_.find(&cls);
    if (known == classesOf_.end()) {
        std::vector<const ClassInfo*> classes;
        for (const ClassInfo* c : ClassRegistry::instance().all())
            if (c->isA(cls)) classes.push_back(c);
        known = classesOf_.emplace(&cls, std::move(classes)).first;
    }
    std::vector<GameObject*> out;
    for (const ClassInfo* c : known->second) {
        auto listed = byClass_.find(c);
        if (listed == byClass_.end()) continue;
        for (Component* comp : listed->second)
            if (resolve(comp->owner_->ref()) == comp->owner_) out.push_back(comp->owner_);  // not destroyed
    }
    // Components are mostly attached as their objects are made, so the list is mostly in order
    // already: sorted only when it is not.
    auto earlier = [](const GameObject* a, const GameObject* b) { return a->creationOrder_ < b->creationOrder_; };
    if (!std::is_sorted(out.begin(), out.end(), earlier)) std::sort(out.begin(), out.end(), earlier);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

GameObject* World::findTemplate(std::string_view name) const {
    for (ObjectRef r : templateOrder_)
        if (GameObject* g = resolve(r); g && !g->transform.parent_ && g->name == name) return g;
    return nullptr;
}

std::vector<GameObject*> World::templates() const {
    std::vector<GameObject*> out;
    for (ObjectRef r : templateOrder_)
        if (GameObject* g = resolve(r)) out.push_back(g);
    return out;
}

// ---- routines

RoutineId World::startRoutine(Component& owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return {};
    if (!owner.owner_ || !owner.owner_->activeInHierarchy_) {
        h.destroy();  // an inactive object runs no routines
        return {};
    }
    BusyScope busy(*this);
    uint32_t slot;
    if (!freeRoutineSlots_.empty()) {
        slot = freeRoutineSlots_.back();
        freeRoutineSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(routines_.size());
        if (slot >> kRoutineSlotBits) {
            std::fprintf(stderr, "kavro: more than %u routines at once; this one is not started\n", slot);
            h.destroy();
            return {};
        }
        routines_.emplace_back();
    }
    const uint64_t id = (++routinesStarted_ << kRoutineSlotBits) | slot;
    routines_[slot] = {id, h, &owner};
    ++liveRoutines_;
    owner.routineIds_.push_back(id);
    resumeRoutine(id);
    return {id};
}

World::RoutineEntry* World::findRoutine(uint64_t id) {
    const size_t slot = id & ((uint64_t{1} << kRoutineSlotBits) - 1);
    if (slot >= routines_.size() || routines_[slot].id != id || id == 0) return nullptr;
    return &routines_[slot];
}

void World::resumeRoutine(uint64_t id) {
    // Its slot stays its own while it runs; the list may grow meanwhile (it may start others), so
    // the entry is looked up again by slot afterwards.
    const size_t slot = id & ((uint64_t{1} << kRoutineSlotBits) - 1);
    Routine::Handle h = routines_[slot].handle;
    h.promise().wait = RoutineWait::None;
    routines_[slot].running = true;
    h.resume();
    RoutineEntry& e = routines_[slot];
    e.running = false;
    if (e.cancelled) freeRoutine(e);       // stopped while it ran
    else if (h.done()) cancelRoutine(e);   // finished: off its owner's list, and freed
    else queueRoutine(e);
}

void World::queueRoutine(const RoutineEntry& e) {
    const Routine::promise_type& p = e.handle.promise();
    switch (p.wait) {
    case RoutineWait::ScaledSeconds:
        scaledWaits_.push_back({p.resumeAt, e.id});
        std::push_heap(scaledWaits_.begin(), scaledWaits_.end(), std::greater<>());
        break;
    case RoutineWait::RealSeconds:
        realWaits_.push_back({p.resumeAt, e.id});
        std::push_heap(realWaits_.begin(), realWaits_.end(), std::greater<>());
        break;
    case RoutineWait::NextFrame: frameWaits_.push_back({p.frame, e.id}); break;
    case RoutineWait::EndOfFrame: endOfFrameWaits_.push_back({p.frame, e.id}); break;
    case RoutineWait::None: break;  // awaited something else: it never resumes, as before
    }
}

void World::cancelRoutine(RoutineEntry& e) {
    if (e.cancelled) return;
    e.cancelled = true;
    --liveRoutines_;
    std::vector<uint64_t>& ids = e.owner->routineIds_;
    auto at = std::find(ids.begin(), ids.end(), e.id);
    if (at != ids.end()) {
        *at = ids.back();
        ids.pop_back();
    }
    // A routine stopping itself is freed once it has returned to the World.
    if (!e.running) freeRoutine(e);
}

void World::freeRoutine(RoutineEntry& e) {
    Routine::Handle h = e.handle;
    const uint32_t slot = static_cast<uint32_t>(&e - routines_.data());
    e = {};
    freeRoutineSlots_.push_back(slot);
    h.destroy();  // last: its locals' destructors may start or stop routines
}

void World::stopRoutine(RoutineId id) {
    if (RoutineEntry* e = findRoutine(id.value)) cancelRoutine(*e);
}

void World::stopRoutines(const Component& owner) {
    // Each cancel takes its id off the owner's list.
    while (!owner.routineIds_.empty()) cancelRoutine(*findRoutine(owner.routineIds_.back()));
}

void World::stopRoutines(const GameObject& owner) {
    for (const auto& c : owner.components_) stopRoutines(*c);
}

size_t World::routineCount() const { return liveRoutines_; }

void World::pruneRoutineQueues() {
    // The queues keep the entries of stopped routines until they come up; drop them once they are
    // most of a queue, so a long wait that was stopped holds no memory for long.
    auto prune = [this](auto& queue) {
        if (queue.size() <= 2 * liveRoutines_ + 16) return;
        std::erase_if(queue, [this](const auto& q) { return findRoutine(q.id) == nullptr; });
        if constexpr (std::is_same_v<std::decay_t<decltype(queue)>, std::vector<TimedWait>>)
            std::make_heap(queue.begin(), queue.end(), std::greater<>());
    };
    prune(scaledWaits_);
    prune(realWaits_);
    prune(frameWaits_);
    prune(endOfFrameWaits_);
}

void World::takeDueRoutines(RoutineWait kind) {
    dueRoutines_.clear();
    auto takeFrames = [this](std::vector<FrameWait>& queue, bool all) {
        size_t kept = 0;
        for (const FrameWait& f : queue) {
            if (all || time_.frameCount > f.frame) dueRoutines_.push_back(f.id);
            else queue[kept++] = f;
        }
        queue.resize(kept);
    };
    auto takeTimed = [this](std::vector<TimedWait>& heap, double now) {
        while (!heap.empty() && now >= heap.front().at - 1e-9) {
            dueRoutines_.push_back(heap.front().id);
            std::pop_heap(heap.begin(), heap.end(), std::greater<>());
            heap.pop_back();
        }
    };
    // Resumed in the order they were started, whatever they wait for. The frame lists are mostly
    // in that order already (they were resumed in it last time), and few timed ones come due in a
    // frame: sorted apart and merged, that costs about one look at each.
    if (kind == RoutineWait::EndOfFrame) {
        takeFrames(endOfFrameWaits_, true);
    } else {
        takeFrames(frameWaits_, false);
    }
    if (!std::is_sorted(dueRoutines_.begin(), dueRoutines_.end())) std::sort(dueRoutines_.begin(), dueRoutines_.end());
    if (kind != RoutineWait::EndOfFrame) {
        const size_t frames = dueRoutines_.size();
        takeTimed(scaledWaits_, time_.time);
        takeTimed(realWaits_, time_.unscaledTime);
        const auto from = dueRoutines_.begin() + static_cast<std::ptrdiff_t>(frames);
        std::sort(from, dueRoutines_.end());
        if (from != dueRoutines_.begin() && from != dueRoutines_.end() && *from < *(from - 1))
            std::inplace_merge(dueRoutines_.begin(), from, dueRoutines_.end());
    }
}

void World::runRoutines(RoutineWait kind) {
    // Only routines that were waiting when this step began; ones started or suspended meanwhile
    // wait their turn. A copy: a resumed routine may run another pass (a scene load).
    takeDueRoutines(kind);
    std::vector<uint64_t> due;
    due.swap(dueRoutines_);
    for (uint64_t id : due) {
        const RoutineEntry* e = findRoutine(id);
        if (e && !e->running) resumeRoutine(id);
    }
    due.clear();
    if (dueRoutines_.capacity() < due.capacity()) dueRoutines_.swap(due);
    pruneRoutineQueues();
}

// ---- frame

void World::step() { step(1.f / static_cast<float>(time_.targetFrameRate > 0 ? time_.targetFrameRate : 60)); }

void World::step(float unscaledSeconds) {
    Use self(*this);
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaledSeconds;
    time_.unscaledTime += unscaledSeconds;
    time_.deltaTime = time_.covered ? 0 : unscaledSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    input_.beginFrame();
    for (auto& m : modules_) m->afterInput(*this);

    // Every start() due this frame runs before the first update(), so no update sees another
    // component not yet set up. Components attached during this frame's starts and updates
    // begin next frame. Index loops: hooks may attach components, which grows the lists.
    // A component enabled by an earlier update of this frame starts before its own update.
    const size_t updaters = updaters_.size();
    startDueComponents();
    for (size_t k = 0, from = 0; from < updaters; ++k) {
        const size_t to = std::min(updateRuns_[k].end, updaters);
        updateRuns_[k].run(updaters_, from, to, startLate);
        from = to;
    }
    runRoutines(RoutineWait::None);
    const size_t lateUpdaters = lateUpdaters_.size();
    for (size_t i = 0; i < lateUpdaters; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->live_) c->lateUpdate();
    }
    runRoutines(RoutineWait::EndOfFrame);
    flushDestroys();
    inFrame_ = false;
    applyPendingLoad();
    // What this frame changed in the store goes to its file in one commit, unless a level holds
    // its changes for the commit at its end.
    if (store_ && !store_->held()) store_->commit();
    if (store_ && store_->hasNotices()) StoreNoticePanel::showWaiting(*this);
    freeGraveyard();
}

void World::startDueComponents() {
    // Only when something was attached or activated since the last pass: what was not ready
    // then is not ready now.
    if (!startsDue_) return;
    startsDue_ = false;
    const size_t count = starters_.size();
    for (size_t i = 0; i < count; ++i) startIfDue(starters_[i]);
}

void World::startIfDue(Component* c) {
    if (c->started_ || !c->live_) return;
    c->started_ = true;
    listsDirty_ = true;  // it leaves the list of those waiting to start
    c->start();
}

// ---- scenes

void World::loadScene(const std::string& name) {
    pendingScene_ = name;
    if (!inFrame_) applyPendingLoad();
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        std::fprintf(stderr, "kavro: no scene at build position %d\n", buildIndex);
        return;
    }
    loadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

void World::reloadScene() { loadScene(activeScene_); }

int World::activeSceneIndex() const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == activeScene_) return static_cast<int>(i);
    return -1;
}

void World::clearScene() {
    bool was = inFrame_;
    inFrame_ = false;
    for (ObjectRef r : std::vector<ObjectRef>(order_)) {
        GameObject* g = resolve(r);
        if (g && !g->persistent_ && !g->transform.parent_) destroyNow(*g);
    }
    for (ObjectRef r : std::vector<ObjectRef>(templateOrder_))
        if (GameObject* g = resolve(r); g && !g->transform.parent_) destroyNow(*g);
    // Delayed destroys of objects that survive the load still happen.
    std::erase_if(delayedDestroys_, [this](const DelayedDestroy& d) { return !resolve(d.object); });
    compactLists();
    std::erase_if(order_, [this](ObjectRef r) { return !resolve(r); });
    std::erase_if(templateOrder_, [this](ObjectRef r) { return !resolve(r); });
    inFrame_ = was;
}

void World::applyPendingLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::string err;
    if (!loadSceneNow(name, err)) std::fprintf(stderr, "kavro: cannot load scene \"%s\": %s\n", name.c_str(), err.c_str());
}

bool World::loadSceneNow(const std::string& name, std::string& err) {
    Use self(*this);
    if (!sceneBuilder_) {
        err = "no scene builder installed";
        return false;
    }
    BusyScope busy(*this);
    // A scene left mid-way (a level quit from its pause panel) does not take what it changed with it.
    if (store_) store_->commit();
    clearScene();
    activeScene_ = name;
    time_.sceneLoadTime = time_.time;
    ++scenesLoaded_;
    for (auto& m : modules_) m->beforeSceneBuild(*this);
    if (!sceneBuilder_(*this, name, err)) {
        clearScene();  // no partial scene is left running
        return false;
    }
    for (auto& m : modules_) m->afterSceneBuild(*this);
    return true;
}

// ---- services

SettingsStore& World::store() {
    if (!store_) {
        std::fprintf(stderr, "kavro: no settings store installed\n");
        std::abort();
    }
    return *store_;
}

void World::setAudio(std::unique_ptr<AudioBackend> a) {
    audio_ = a ? std::move(a) : std::make_unique<SilentAudio>();
    audio_->setMasterVolume(AudioSource::masterVolume());
}

AudioBackend& World::audio() { return *audio_; }

void World::applicationPause(bool paused) {
    Use self(*this);
    BusyScope busy(*this);
    // A copy: a hook may load a scene, which compacts the list (the dead read as inactive).
    for (Component* c : std::vector<Component*>(behaviours_))
        if (c->owner_->activeInHierarchy_) c->onApplicationPause(paused);
}

void World::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    std::fprintf(stderr, "kavro: open %s\n", url.c_str());
}

std::time_t World::now() const { return fixedNow ? fixedNow : std::time(nullptr); }

std::vector<BoxCollider*> World::colliders() const { return colliderIndex_->colliders(); }

void World::registerCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void World::unregisterCamera(Camera* c) { std::erase(cameras_, c); }

// ---- Component routines and methods

RoutineId Component::startRoutine(Routine r) { return world().startRoutine(*this, std::move(r)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Component::stopAllRoutines() { world().stopRoutines(*this); }

bool Component::invoke(std::string_view method) {
    const auto* fn = classInfo().method(method);
    if (!fn) return false;
    (*fn)(this);
    return true;
}

}  // namespace kv
