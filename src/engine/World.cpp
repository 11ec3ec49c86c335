/*
 * Keeps a game's objects and takes them through creation, waking, starting, updating and removal.
 * An object enters mlst_Objects, which owns it, and its components join the call lists for their
 * hooks, which tick walks in a fixed order. The call lists, start queue and request lists hold
 * bare pointers, so removal is deferred: destroy only queues a request, and runDestruction marks
 * the victims dead, tells them, clears the bare pointers and frees them last. Delayed calls and
 * routines are likewise flagged first and dropped after their loop, which lets running game code
 * cancel them.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/Commands.h"
#include "engine/Guarded.h"
#include "shared/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sha256.h"
#include "engine/Time.h"

namespace engine {

struct World::Invoke {
    InvokeId id;
    // Handles rather than pointers, since the owner or component may be gone by the time the call
    // comes due; runInvokes checks both.
    Handle<GameObject> owner;
    Handle<Component> component;  // set when bound to one component's life
    bool bound = false;
    std::string name;           // a named command, or
    std::function<void()> fn;   // a bound call
    // An absolute time on the Time::timeAsDouble() clock, not a remaining delay, so waiting
    // entries need no work each frame.
    double due;
    // Set when the call is cancelled, has lost its owner or is about to run. The entry itself
    // leaves mlst_Invokes only at the end of runInvokes.
    bool done = false;
};

struct World::Routine {
    RoutineId id;
    Handle<GameObject> owner;
    Handle<Component> component;
    bool bound = false;
    // Polled once a frame: true asks for another poll in the next frame, false ends the routine.
    std::function<bool()> step;
    bool stopped = false;
};

namespace {
World* g_current = nullptr;
// Starts at 1, which leaves 0 free as addRoutine's answer for a routine that was not started.
uint64_t g_nextId = 1;  // invoke and routine ids, unique across worlds
}  // namespace

World::World() = default;

World::~World() {
    // Objects made by onDestroy handlers during the teardown go too; a handler that keeps making
    // objects cannot hold the teardown up for ever.
    for (int round = 0; round < 8 && !mlst_Objects.empty(); ++round) {
        // Only roots are requested, as markDestroyed takes their children along. destroy() just
        // appends to a request list, so mlst_Objects does not change under this loop.
        for (auto& o : mlst_Objects)
            if (!o->mp_Parent) {
                // With the flag left on, the object would be parked and stay in mlst_Objects
                // instead of being torn down.
                o->mbln_ParkOnDestroy = false;
                destroy(o.get());
            }
        runDestruction();
    }
    // Cleared after the rounds above, because onDestroy handlers can still add calls and routines.
    // Services then go newest first: one that asks for another in its constructor is stored after
    // it, so it is destroyed while the other still exists.
    mlst_Invokes.clear();
    mlst_Routines.clear();
    while (!mlst_Services.empty()) mlst_Services.pop_back();
    // Objects may be left if the rounds ran out, so the lists of bare pointers are emptied before
    // the objects they point into are freed.
    m_Update.clear();
    m_LateUpdate.clear();
    m_FixedUpdate.clear();
    mlst_StartQueue.clear();
    mlst_Objects.clear();
    if (g_current == this) g_current = nullptr;
}

World& World::current() {
    if (g_current) return *g_current;
    static World fallback;
    return fallback;
}

// Scopes nest like a stack: each restores the world that was current when it opened, so they must
// close in reverse order.
World::Scope::Scope(World& world) : mp_Previous(g_current) { g_current = &world; }
World::Scope::~Scope() { g_current = mp_Previous; }

World::BuildScope::BuildScope(World& world) : m_World(world) { ++m_World.mn_BuildDepth; }
// Only the outermost scope flushes. With a template built inside a scene the depth goes 1, 2, 1,
// 0, and the waiting components wake at 0. The depth is lowered first, so a component added by a
// waking one, outside a new scope, is refreshed at once.
World::BuildScope::~BuildScope() {
    if (--m_World.mn_BuildDepth == 0) m_World.flushBuild();
}

std::string World::stateHash() const {
    // One digest per active object, sorted: what is in play counts, not the order objects were made in
    // or whether a pool keeps parked ones about.
    std::vector<Sha256::Digest> digests;
    for (const auto& o : mlst_Objects) {
        if (o->mbln_Dead || !o->activeInHierarchy()) continue;
        Sha256 sha;
        sha.update(o->name());
        sha.update(o->tag());
        const Vec2 p = o->position(), s = o->lossyScale();
        const float placement[5] = {p.x, p.y, o->rotation(), s.x, s.y};
        const auto layer = static_cast<uint8_t>(o->layer());
        // Hashes the raw bytes of the floats, so values that compare equal but differ in bits,
        // such as 0.0 and -0.0, give different digests.
        sha.update(placement, sizeof placement);
        sha.update(&layer, sizeof layer);
        digests.push_back(sha.finish());
    }
    std::sort(digests.begin(), digests.end());
    Sha256 all;
    for (const Sha256::Digest& d : digests) all.update(d.data(), d.size());
    return Sha256::hex(all.finish());
}

// The pointer returned stays good when mlst_Objects grows or is reordered, since only the
// unique_ptrs move. It lasts until the object is destroyed.
GameObject* World::create(std::string name, GameObject* parent) {
    mlst_Objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* o = mlst_Objects.back().get();
    if (parent) o->setParent(parent, false);
    return o;
}

void World::registerComponent(Component* c) {
    // Added to an object being torn down: it goes with it, without ever waking.
    if (c->mp_GameObject->mbln_Dead) c->mbln_Dead = true;
    // The hook bits decide which lists a component joins: one with both HOOK_UPDATE and HOOK_FIXED
    // is added to two, one with none of the three bits to no list.
    if (c->mn_Hooks & GameObject::HOOK_UPDATE) m_Update.add(c);
    if (c->mn_Hooks & GameObject::HOOK_LATE) m_LateUpdate.add(c);
    if (c->mn_Hooks & GameObject::HOOK_FIXED) m_FixedUpdate.add(c);
    if (mn_BuildDepth > 0) {
        c->mbln_BuildPending = true;
        mlst_BuildPending.push_back(c);
    } else if (!c->mbln_Dead) {
        c->refreshState();
    }
}

void World::queueStart(Component* c) {
    // The two flags keep a component in the queue at most once, and out of it once started. renew
    // clears mbln_Started, which lets it through again.
    if (c->mbln_StartQueued || c->mbln_Started) return;
    c->mbln_StartQueued = true;
    mlst_StartQueue.push_back(c);
}

void World::flushBuild() {
    if (mbln_Flushing) return;  // the outer flush picks up what a nested build added
    mbln_Flushing = true;
    // Walks by index and reads the size each time, because a refreshState may build more objects
    // and append to this very list. Those are handled in the same pass, after the ones already
    // waiting.
    for (size_t i = 0; i < mlst_BuildPending.size(); ++i) {
        Component* c = mlst_BuildPending[i];
        c->mbln_BuildPending = false;
        c->refreshState();
    }
    mlst_BuildPending.clear();
    mbln_Flushing = false;
}

void World::destroy(GameObject* object) {
    // A second request in the same frame stops here, so an object is queued once however often it
    // is destroyed.
    if (!object || object->mbln_DestroyRequested || object->mbln_Dead) return;
    // An object is queued in the world that owns it, whichever world was asked.
    if (object->mp_World != this) return object->mp_World->destroy(object);
    object->mbln_DestroyRequested = true;
    mlst_DestroyObjects.push_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->mbln_DestroyRequested || component->mbln_Dead) return;
    World& home = component->world();
    if (&home != this) return home.destroy(component);
    component->mbln_DestroyRequested = true;
    mlst_DestroyComponents.push_back(component);
}

void World::destroyAllExceptKept() {
    for (auto& o : mlst_Objects)
        if (!o->mp_Parent && !o->mbln_KeepOnLoad) {
            // Cleared even when a destroy is already waiting: runDestruction reads the flag when
            // it handles the request, so a pending parking becomes a real teardown.
            o->mbln_ParkOnDestroy = false;
            destroy(o.get());
        }
    if (!mbln_Ticking) runDestruction();  // inside a frame the objects go at its end, as any destroy
}

void World::parkOnDestroy(GameObject* object) {
    if (object) object->mbln_ParkOnDestroy = true;
}

// Fills mlst_Subtree breadth first, the object itself at the front and parents before their
// children. The list grows while it is walked, hence the index. Each call overwrites the previous
// result.
void World::collectSubtree(GameObject* object) {
    mlst_Subtree.clear();
    mlst_Subtree.push_back(object);
    for (size_t i = 0; i < mlst_Subtree.size(); ++i)
        for (GameObject* c : mlst_Subtree[i]->mlst_Children) mlst_Subtree.push_back(c);
}

void World::park(GameObject* object) {
    if (object->mbln_Dead) return;  // an ancestor is torn down in the same round: it goes with it
    // The request has been met by parking, so the flag is cleared; otherwise destroy() would
    // ignore the object after it is renewed.
    object->mbln_DestroyRequested = false;
    // Destroying an object that is already parked ends here, so it is neither told nor counted
    // twice.
    if (object->mbln_Parked) return;
    object->setActive(false);
    collectSubtree(object);
    for (GameObject* o : mlst_Subtree) {
        cancelInvokes(o, "", true);  // as a destroyed owner's would never come due
        for (size_t i = 0; i < o->mlst_Components.size(); ++i) {
            Component* c = o->mlst_Components[i].get();
            guarded("onPark", o, [c] { c->onPark(); });
        }
    }
    object->mbln_Parked = true;
    // The size is kept on the object so that renew or markDestroyed takes off exactly what was
    // added, even if children came or went meanwhile. An object with two children counts as 3.
    object->mn_ParkedObjects = mlst_Subtree.size();
    mn_ParkedObjects += object->mn_ParkedObjects;
}

void World::renew(GameObject* object, Vec2 position, float rotation) {
    // Does nothing unless the object belongs to this world and is parked, so renewing one twice
    // has no second effect.
    if (!object || object->mp_World != this || !object->mbln_Parked || object->mbln_Dead) return;
    object->mbln_Parked = false;
    mn_ParkedObjects -= object->mn_ParkedObjects;
    object->mn_ParkedObjects = 0;
    // Placed while still switched off, so that onRenew and whatever setActive(true) sets going
    // find the new position and rotation.
    object->setPosition(position);
    object->setRotation(rotation);
    collectSubtree(object);
    // The mark lets the passes below recognise the whole subtree by a flag, without searching
    // mlst_Subtree for each object.
    for (GameObject* o : mlst_Subtree) o->mbln_Renewing = true;

    // Last among the objects, keeping the order they were made in.
    mlst_Moving.clear();
    // A stable split: with A, B, C, D in the list and B and D being renewed, A and C close up at
    // the front, the two emptied places are cut off, and B and D are appended to give A, C, B, D.
    size_t kept = 0;
    for (auto& o : mlst_Objects) {
        if (o->mbln_Renewing) mlst_Moving.push_back(std::move(o));
        else mlst_Objects[kept++] = std::move(o);
    }
    mlst_Objects.resize(kept);
    for (auto& o : mlst_Moving) mlst_Objects.push_back(std::move(o));
    mlst_Moving.clear();
    if (object->mp_Parent) object->setSiblingIndex(object->mp_Parent->childCount());

    // Last in each frame's calls, as newly added components are. A running loop may be walking these
    // lists: the old places are emptied, not closed, and a loop never reaches past where it began.
    for (CallList* list : {&m_Update, &m_LateUpdate, &m_FixedUpdate}) {
        // The size is taken before the loop because add() puts the component at the end with its
        // owner still marked. Reading the size afresh would meet it again and move it for ever.
        const size_t n = list->size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = (*list)[i];
            if (!c || !c->mp_GameObject->mbln_Renewing) continue;
            list->empty(i);
            list->add(c);
            // Makes runDestruction close the gaps at the end of the frame even when nothing was
            // destroyed.
            mbln_ListGaps = true;
        }
    }
    for (GameObject* o : mlst_Subtree) {
        // The mark may go only now, after the call lists have been gone through.
        o->mbln_Renewing = false;
        for (size_t i = 0; i < o->mlst_Components.size(); ++i) {
            Component* c = o->mlst_Components[i].get();
            c->mbln_Started = false;  // starts again before its first update, as a new one would
            refreshCalls(*c);
            guarded("onRenew", o, [c] { c->onRenew(); });
        }
    }
    // Switched on last, so every onRenew in the subtree has had its chance to reset state before
    // the object is back in play.
    object->setActive(true);
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->mp_Parent) object = object->mp_Parent;
    // Set on the root because destroyAllExceptKept looks only at roots; a flag on a child would
    // have no effect.
    object->mbln_KeepOnLoad = true;
}

void World::roots(std::vector<GameObject*>& out) const {
    // Appends to out without clearing it. Inactive and parked roots are included, as only dead
    // ones are left out.
    for (const auto& o : mlst_Objects)
        if (!o->mp_Parent && !o->mbln_Dead) out.push_back(o.get());
}

GameObject* World::find(std::string_view nameOrPath) const {
    // "/Level/Door/Knob" becomes root name "Level" and rest "Door/Knob". With no further slash the
    // leading one changes nothing: "/Door" matches an object at any depth, just as "Door" does.
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : mlst_Objects)
            if (o->mbln_ActiveInHierarchy && o->mstr_Name == nameOrPath) return o.get();
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    // Several roots may share a name. If the path is not found under one, or leads to an inactive
    // object, the next is tried.
    for (const auto& o : mlst_Objects) {
        if (o->mp_Parent || o->mbln_Dead || o->mstr_Name != rootName) continue;
        GameObject* found = o->find(rest);
        if (found && found->mbln_ActiveInHierarchy) return found;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    // With several matches the earliest in mlst_Objects wins; a renewed object counts as the
    // newest, since renew moves it to the end.
    for (const auto& o : mlst_Objects)
        if (o->mbln_ActiveInHierarchy && o->mstr_Tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : mlst_Objects)
        if (o->mbln_ActiveInHierarchy && o->mstr_Tag == tag) out.push_back(o.get());
    return out;
}

void World::forEachComponent(const std::function<void(Component&)>& fn) {
    // Indexes and sizes are read afresh because fn may create objects; those are visited too.
    // Disabled and parked components are also called, as only dead ones are skipped.
    for (size_t i = 0; i < mlst_Objects.size(); ++i) {
        GameObject* o = mlst_Objects[i].get();
        if (o->mbln_Dead) continue;
        for (size_t j = 0; j < o->mlst_Components.size(); ++j)
            if (!o->mlst_Components[j]->mbln_Dead) fn(*o->mlst_Components[j]);
    }
}

int World::addFixedStepHook(std::function<void(float)> hook) {
    // Ids count up and are not handed out again, so removing a hook twice cannot hit a later one.
    int id = mn_NextHookId++;
    mlst_FixedHooks.emplace_back(id, std::move(hook));
    return id;
}

void World::removeFixedStepHook(int id) {
    // Only emptied here: the hook may be running right now. Empty entries go at the next frame.
    for (auto& h : mlst_FixedHooks)
        if (h.first == id) h.second = nullptr;
}

void World::tick() {
    mbln_Ticking = true;
    Time::beginFrame();
    runFixedSteps();
    runStarts();
    // The count is fixed at the start, so components added by an update() wait for the next frame.
    // due() is asked right before each call because an earlier update may have switched off,
    // destroyed or moved a later component.
    for (size_t i = 0, n = m_Update.size(); i < n; ++i) {
        if (!m_Update.due(i)) continue;
        Component* c = m_Update[i];
        guarded("update", c->mp_GameObject, [c] { c->update(); });
    }
    // Comes after the updates, so a call added with zero delay by an update() runs in this same
    // frame.
    runInvokes();
    runRoutines();
    for (size_t i = 0, n = m_LateUpdate.size(); i < n; ++i) {
        if (!m_LateUpdate.due(i)) continue;
        Component* c = m_LateUpdate[i];
        guarded("lateUpdate", c->mp_GameObject, [c] { c->lateUpdate(); });
    }
    runDestruction();
    mbln_Ticking = false;  // nothing is being walked any more: a scene may be torn down now
    SceneManager::processFrame(*this);
}

void World::runFixedSteps() {
    // Emptied hooks can be erased here because no hook is running yet; during the steps it would
    // shift the entries being walked.
    std::erase_if(mlst_FixedHooks, [](const auto& h) { return !h.second; });
    const double step = Time::fixedDeltaTime();
    // Time not used up by whole steps carries over. With a step of 0.02 and a frame of 0.05, two
    // steps run and 0.01 is left for the next frame.
    mf_FixedAccumulator += double(Time::deltaTime());
    int steps = 0;
    // The small allowance keeps float rounding from losing a step that is due.
    while (mf_FixedAccumulator + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
        // The allowance can start a step slightly early, which would leave a tiny negative
        // remainder; it is raised to zero.
        mf_FixedAccumulator = std::max(0.0, mf_FixedAccumulator - step);
        ++steps;
        Time::setInFixedStep(true);
        for (size_t i = 0, n = m_FixedUpdate.size(); i < n; ++i) {
            if (!m_FixedUpdate.due(i)) continue;
            Component* c = m_FixedUpdate[i];
            guarded("fixedUpdate", c->mp_GameObject, [c] { c->fixedUpdate(); });
        }
        // Hooks run after every due fixedUpdate of the same step, so they see what the components
        // have just done.
        for (size_t i = 0; i < mlst_FixedHooks.size(); ++i)
            if (mlst_FixedHooks[i].second)
                guarded("fixed-step hook", nullptr, [&] { mlst_FixedHooks[i].second(float(step)); });
        Time::setInFixedStep(false);
    }
    // Drops the whole steps that did not fit but keeps the fraction. With a step of 0.02 and 0.35
    // gathered, eight steps use 0.16, and of the 0.19 left only 0.01 stays.
    if (steps == kMaxFixedStepsPerFrame) mf_FixedAccumulator = std::fmod(mf_FixedAccumulator, step);
}

void World::runStarts() {
    // start() may enable more components; they join this same phase.
    for (size_t i = 0; i < mlst_StartQueue.size(); ++i) {
        Component* c = mlst_StartQueue[i];
        // Cleared whether or not the component starts: one that stopped being live while it waited
        // leaves the queue unstarted and can be queued again later.
        c->mbln_StartQueued = false;
        if (!c->mbln_Started && c->mbln_Live) {
            // Set before start() runs, so a component that is queued again from inside its own
            // start() is turned away by queueStart.
            c->mbln_Started = true;
            // Tells the call lists before the update phase, which comes next in tick.
            refreshCalls(*c);
            guarded("start", c->mp_GameObject, [c] { c->start(); });
        }
    }
    mlst_StartQueue.clear();
}

InvokeId World::addInvoke(GameObject* owner, std::string_view name, std::function<void()> fn, float delay,
                          Component* component) {
    std::unique_ptr<Invoke> inv;
    if (mlst_SpareInvokes.empty()) {
        inv = std::make_unique<Invoke>();
    } else {
        inv = std::move(mlst_SpareInvokes.back());
        mlst_SpareInvokes.pop_back();
    }
    // A reused entry still holds its previous call's values, so every field is written here. It
    // also gets a new id, so an old id cannot cancel the new call.
    inv->id = g_nextId++;
    inv->owner = owner;
    inv->component = component;
    inv->bound = component != nullptr;
    inv->name.assign(name);
    inv->fn = std::move(fn);
    // A negative delay counts as zero. At time 12.5 a delay of 2 gives 14.5, and a delay of -1
    // gives 12.5.
    inv->due = Time::timeAsDouble() + std::max(0.0, double(delay));
    inv->done = false;
    mlst_Invokes.push_back(std::move(inv));
    return mlst_Invokes.back()->id;
}

// With allNames every call of the owner goes, bound ones too; otherwise only named commands match,
// since a bound call has no name to compare. Entries are just flagged, so a delayed call may use
// this while runInvokes walks its list.
void World::cancelInvokes(GameObject* owner, std::string_view name, bool allNames) {
    Handle<GameObject> h(owner);
    for (auto& inv : mlst_Invokes)
        if (inv->owner == h && (allNames || (!inv->fn && inv->name == name))) inv->done = true;
}

// True only if this very call stopped it. A call that is running is already marked done, so
// cancelling itself gives false.
bool World::cancelInvoke(InvokeId id) {
    for (auto& inv : mlst_Invokes)
        if (inv->id == id && !inv->done) {
            inv->done = true;
            return true;
        }
    return false;
}

bool World::isInvoking(const GameObject* owner, std::string_view name, bool anyName) const {
    for (const auto& inv : mlst_Invokes)
        if (!inv->done && inv->owner.get() == owner && (anyName || (!inv->fn && inv->name == name))) return true;
    return false;
}

void World::runInvokes() {
    if (mlst_Invokes.empty()) return;
    const double now = Time::timeAsDouble();
    // Due calls are gathered first and run afterwards, because running one can add to
    // mlst_Invokes. The bare pointers stay good: growth moves the unique_ptrs, not the entries,
    // and none is removed before the loop is over.
    mlst_DueScratch.clear();
    bool anyDone = false;
    for (auto& inv : mlst_Invokes) {
        if (!inv->done && (!inv->owner.alive() || (inv->bound && !inv->component.alive()))) inv->done = true;
        if (inv->done) anyDone = true;
        else if (inv->due <= now + 1e-9) mlst_DueScratch.push_back(inv.get());
    }
    // Earliest first, and equal times in the order asked for, as ids only rise. Calls 7 due at
    // 1.0, 9 at 0.5 and 8 at 0.5 run as 8, 9, 7.
    std::sort(mlst_DueScratch.begin(), mlst_DueScratch.end(),
              [](const Invoke* a, const Invoke* b) { return a->due != b->due ? a->due < b->due : a->id < b->id; });
    // Calls added meanwhile wait for the next frame; one cancelled by an earlier call does not run.
    for (Invoke* inv : mlst_DueScratch) {
        if (inv->done) continue;
        // Marked before the call, so while it runs isInvoking no longer reports it and it may ask
        // for itself again under a new id.
        inv->done = true;
        anyDone = true;
        GameObject* owner = inv->owner.get();
        // Checked again although the first pass did so: an earlier call in this loop may have
        // ended the owner or the component.
        if (!owner || (inv->bound && !inv->component.alive())) continue;
        guarded("delayed call", owner, [&] {
            if (inv->fn) inv->fn();
            else sendCommand(owner, inv->name);
        });
    }
    mlst_DueScratch.clear();
    if (!anyDone) return;
    // Done calls are kept for later ones (what they captured goes now), so a steady frame of delayed
    // calls allocates nothing.
    size_t kept = 0;
    for (auto& inv : mlst_Invokes) {
        if (inv->done) {
            inv->fn = nullptr;
            mlst_SpareInvokes.push_back(std::move(inv));
        } else {
            mlst_Invokes[kept++] = std::move(inv);
        }
    }
    mlst_Invokes.resize(kept);
}

RoutineId World::addRoutine(GameObject* owner, std::function<bool()> step, Component* component) {
    // The owner must not be null. An inactive or dead owner gets no routine, and 0 tells the
    // caller so.
    if (!owner->activeInHierarchy() || owner->mbln_Dead) return 0;
    auto r = std::make_unique<Routine>();
    r->id = g_nextId++;
    r->owner = owner;
    r->component = component;
    r->bound = component != nullptr;
    r->step = std::move(step);
    // mn_Routines counts the owner's unstopped routines. Whatever sets stopped must lower it
    // exactly once, which is why the code below tests the flag first.
    ++owner->mn_Routines;
    mlst_Routines.push_back(std::move(r));
    return mlst_Routines.back()->id;
}

void World::stopRoutines(GameObject* owner) {
    Handle<GameObject> h(owner);
    for (auto& r : mlst_Routines)
        if (!r->stopped && r->owner == h) {
            // Only flagged, since the caller may be one of these steps; erasing the entry would
            // destroy the function while it runs. runRoutines removes it after its loop.
            r->stopped = true;
            mbln_RoutinesDirty = true;
        }
    if (owner) owner->mn_Routines = 0;
}

bool World::stopRoutine(RoutineId id) {
    for (auto& r : mlst_Routines)
        if (r->id == id && !r->stopped) {
            r->stopped = true;
            mbln_RoutinesDirty = true;
            if (GameObject* o = r->owner.get()) --o->mn_Routines;
            return true;
        }
    return false;
}

bool World::isRoutineRunning(RoutineId id) const {
    // A stopped entry can linger until the next clean-up, so finding the id is not enough.
    for (const auto& r : mlst_Routines)
        if (r->id == id) return !r->stopped;
    return false;
}

void World::runRoutines() {
    // Entries are stable (heap) and only removed after the loop: a step may start or stop routines.
    for (size_t i = 0, n = mlst_Routines.size(); i < n; ++i) {
        Routine* r = mlst_Routines[i].get();
        if (r->stopped) continue;
        GameObject* owner = r->owner.get();
        // Switching the owner off ends its routines for good; they do not resume when it is
        // switched on again.
        if (!owner || !owner->activeInHierarchy() || (r->bound && !r->component.alive())) {
            r->stopped = true;
            mbln_RoutinesDirty = true;
            if (owner) --owner->mn_Routines;
            continue;
        }
        bool more = false;
        guarded("routine", owner, [&] { more = r->step(); });  // a failed routine ends
        // A step may have stopped its own routine, and the count was lowered then; testing stopped
        // keeps it from being lowered twice.
        if (!more && !r->stopped) {
            r->stopped = true;
            mbln_RoutinesDirty = true;
            if (GameObject* o = r->owner.get()) --o->mn_Routines;
        }
    }
    if (mbln_RoutinesDirty) {
        std::erase_if(mlst_Routines, [](const auto& r) { return r->stopped; });
        mbln_RoutinesDirty = false;
    }
}

// Lists an object before its descendants, depth first: P with children A and B, and C under A,
// gives P, A, C, B. A child already dead is skipped, so none is listed twice.
void World::markDestroyed(GameObject* object, std::vector<GameObject*>& doomed) {
    object->mbln_Dead = true;
    // A parked object that is torn down leaves the world's parked count here, as it will not come
    // back through renew.
    mn_ParkedObjects -= object->mn_ParkedObjects;
    object->mn_ParkedObjects = 0;
    object->mbln_DestroyRequested = true;
    doomed.push_back(object);
    for (GameObject* c : object->mlst_Children)
        if (!c->mbln_Dead) markDestroyed(c, doomed);
}

void World::runDestruction() {
    if (mlst_DestroyObjects.empty() && mlst_DestroyComponents.empty()) {
        if (mbln_ListGaps) compactLists();
        return;
    }
    // The lists are kept between frames, so a steady frame allocates nothing here; a handler that tears
    // the scene down from inside this gets lists of its own.
    DestructionLists own;
    DestructionLists& l = mbln_Destroying ? own : m_DestructionLists;
    const bool outermost = !mbln_Destroying;
    mbln_Destroying = true;
    l.doomed.clear();
    l.doomedComponents.clear();
    // Handlers may destroy more: go round until nothing new was asked for.
    while (!mlst_DestroyObjects.empty() || !mlst_DestroyComponents.empty()) {
        l.objects.clear();
        l.components.clear();
        // Swapping empties the request lists, so whatever the handlers below destroy forms the
        // next round, and both sides keep their storage.
        l.objects.swap(mlst_DestroyObjects);
        l.components.swap(mlst_DestroyComponents);
        // doomed grows over all rounds; this round's objects begin at first.
        size_t first = l.doomed.size();
        l.parking.clear();
        for (GameObject* o : l.objects) {
            if (o->mbln_Dead) continue;
            // Remembers how many doomed objects come before it, which is its place in the order of
            // the requests.
            if (o->mbln_ParkOnDestroy) l.parking.push_back({o, l.doomed.size()});
            else markDestroyed(o, l.doomed);
        }
        // A parked object leaves where its teardown would have come among the others'.
        l.killed.clear();
        // Turns each place from an index among objects into one among components. Destroying A
        // with two components, a pooled P, then B with one gives doomed A, B and P at 1; when B is
        // reached two components are listed, so P moves to 2 and is parked between A's and B's.
        size_t p = 0;
        for (size_t i = first; i < l.doomed.size(); ++i) {
            for (; p < l.parking.size() && l.parking[p].at == i; ++p) l.parking[p].at = l.killed.size();
            GameObject* o = l.doomed[i];
            o->mbln_ActiveInHierarchy = false;  // the whole subtree goes, so no cascade is needed
            for (auto& c : o->mlst_Components)
                if (!c->mbln_Dead) {
                    // The whole round is marked dead before the first handler runs, so handlers
                    // see a consistent picture and a further destroy of these is ignored.
                    c->mbln_Dead = true;
                    l.killed.push_back(c.get());
                }
        }
        for (; p < l.parking.size(); ++p) l.parking[p].at = l.killed.size();
        // Components destroyed on their own follow those of whole objects; one whose object also
        // went is already dead and is not listed twice.
        for (Component* c : l.components)
            if (!c->mbln_Dead) {
                c->mbln_Dead = true;
                l.killed.push_back(c);
                l.doomedComponents.push_back(c);
            }
        p = 0;
        for (size_t k = 0; k < l.killed.size(); ++k) {
            for (; p < l.parking.size() && l.parking[p].at == k; ++p) park(l.parking[p].object);
            l.killed[k]->refreshState();  // onDisable of the live ones
        }
        for (; p < l.parking.size(); ++p) park(l.parking[p].object);
        // A second pass, so onDestroy comes after every refreshState and parking of the round. A
        // component that never woke gets no onDestroy.
        for (Component* c : l.killed)
            if (c->mbln_Awoken) guarded("onDestroy", c->mp_GameObject, [c] { c->onDestroy(); });
    }
    // Only surviving parents need their child lists mended; a dead parent is freed along with its
    // list.
    for (GameObject* o : l.doomed)
        if (o->mp_Parent && !o->mp_Parent->mbln_Dead) std::erase(o->mp_Parent->mlst_Children, o);
    // Must come before anything is freed, because it reads mbln_Dead through the bare pointers in
    // the lists.
    compactLists();
    for (Component* c : l.doomedComponents) {
        GameObject* o = c->mp_GameObject;
        // A component on a dead object is freed with that object instead.
        if (!o->mbln_Dead)
            std::erase_if(o->mlst_Components, [c](const auto& p) { return p.get() == c; });
    }
    const bool anyObject = !l.doomed.empty();
    l.doomed.clear();
    l.doomedComponents.clear();
    l.killed.clear();
    if (outermost) mbln_Destroying = false;
    if (anyObject) std::erase_if(mlst_Objects, [](const auto& o) { return o->mbln_Dead; });
}

void World::refreshCalls(const Component& c) {
    m_Update.refresh(c);
    m_LateUpdate.refresh(c);
    m_FixedUpdate.refresh(c);
}

void World::compactLists() {
    auto dead = [](const Component* c) { return !c || c->mbln_Dead; };  // empty: renewed elsewhere
    m_Update.compact();
    m_LateUpdate.compact();
    m_FixedUpdate.compact();
    // These two queues are not owners either; a dead component left in one would be reached
    // through a stale pointer after it is freed. Erasing shifts entries, so neither queue may be
    // in the middle of a walk.
    std::erase_if(mlst_StartQueue, dead);
    std::erase_if(mlst_BuildPending, dead);
    mbln_ListGaps = false;
}

}  // namespace engine
