/*
 * Carries objects and components from creation to removal and runs the frame loop that drives
 * them. Objects enter through Adopt and leave through Delete; CallDestroy comes before Delete, so
 * that destroy handlers still see the whole tree. Awake, Start and destruction go through queues,
 * and most of these are swapped into a local list before any handler runs, because handlers may
 * queue more work. The component lists hold raw pointers that turn null on removal and are packed
 * later by Compact, so each component's slot fields must keep matching its places in them.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/core/CloneMap.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace {
// Head of a chain linked through previous_: a new world puts itself in front, and its destructor
// puts the one before it back.
World* current = nullptr;
// Unity-like cap on the game time one frame may simulate, so a stall cannot snowball.
constexpr double kMaxFrameAdvance = 1.0 / 3.0;

void ReserveTree(CloneMap& map, const SceneObject& object) {
    map.Reserve(object);
    for (const auto& c : object.components())
        map.Reserve(*c);
    for (Transform* child : object.transform().children())
        ReserveTree(map, child->gameObject());
}
}  // namespace

World::World() : previous_(current) {
    current = this;
}

World::~World() {
    // A destroy handler may create objects (which grows the list) or delete some (which reorders
    // it): walk it by index, again, until every object has had its handlers.
    for (bool called = true; called;) {
        called = false;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            SceneObject& object = *objects_[i];
            // Picks roots, and also objects a handler has put under a parent whose own handlers
            // were already called. Ordinary children are reached by the recursion in CallDestroy.
            const Transform* parent = object.transform().parent();
            if (!object.destroying_ && (!parent || parent->gameObject().destroying_)) {
                CallDestroy(object);
                called = true;
            }
        }
    }
    // Deleting a root takes its whole subtree out of the list, so the last element is looked up
    // afresh each time.
    while (!objects_.empty())
        Delete(objects_.back()->transform().root().gameObject());
    if (current == this)
        current = previous_;
}

World& World::Current() {
    if (!current)
        throw std::logic_error("no world exists");
    return *current;
}

bool World::HasCurrent() {
    return current != nullptr;
}

SceneObject* World::Adopt(std::unique_ptr<SceneObject> object, Transform* parent) {
    SceneObject* raw = object.get();
    // slot_ is the object's index in objects_; Delete relies on it to remove the object without a
    // search.
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (!raw->transform_)
        raw->Attach(std::make_unique<Transform>());
    if (parent) {
        raw->template_ = raw->template_ || parent->gameObject().isTemplate();
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        // An object is active in the hierarchy only if its own flag and its parent's hierarchy
        // state are both set.
        raw->activeInHierarchy_ = raw->activeSelf_ && parent->gameObject().activeInHierarchy();
        ++SceneObject::activityChanges_;
    }
    return raw;
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    return Adopt(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), false)), parent);
}

SceneObject* World::CreateTemplate(std::string name) {
    return Adopt(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), true)), nullptr);
}

// The components are attached before Adopt is called, so Adopt finds the copied Transform and does
// not add a second one. Children are then cloned recursively under the new Transform.
SceneObject* World::CloneTree(const SceneObject& original, Transform* parent) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(original, *this));
    for (const auto& c : original.components()) {
        if (!c->destroying_)
            copy->Attach(c->Clone());
    }
    SceneObject* raw = Adopt(std::move(copy), parent);
    for (Transform* child : original.transform().children())
        CloneTree(child->gameObject(), raw->transform_);
    return raw;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject* World::Instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    // The batch holds back Awake until the copy is complete, named, parented and placed. Without
    // it a component could wake in a half-built tree.
    BeginBatch();
    SceneObject* root;
    {
        CloneMap map;
        // The whole original tree is entered in the map and the map sealed before the first
        // component is cloned.
        ReserveTree(map, original);
        map.Seal();
        root = CloneTree(original, nullptr);
    }
    root->name = original.name + "(Clone)";
    if (parent) {
        root->transform_->SetParent(parent, false);
    } else {
        root->RefreshActive(true);
    }
    root->transform_->SetPositionAndRotation(position, rotation);
    EndBatch();
    return root;
}

void World::Register(Component& component) {
    if (component.owner_->template_)
        return;
    component.registered_ = true;
    component.slot_ = components_.size();
    components_.push_back(&component);
    // A new component joins both update lists; RunSteps drops it from one once the matching flag
    // says its method is empty.
    component.updateSlot_ = updaters_.size();
    updaters_.push_back(&component);
    component.fixedSlot_ = fixedUpdaters_.size();
    fixedUpdaters_.push_back(&component);
    // Indexes already built by a search must learn of the newcomer here, since IndexOf scans the
    // components only once per type.
    for (auto& [type, index] : typeIndexes_) {
        if (void* t = index.cast(component))
            index.members.emplace_back(&component, t);
    }
    if (batchDepth_ > 0) {
        pendingAwake_.emplace_back(&component);
    } else {
        Awaken(component);
    }
}

void World::Unregister(Component& component) {
    if (!component.registered_)
        return;
    components_[component.slot_] = nullptr;
    ++holes_;
    // kNoSlot means Drop has already emptied and counted that slot. A component dropped from one
    // list therefore adds two holes here, not three.
    if (component.updateSlot_ != Component::kNoSlot) {
        updaters_[component.updateSlot_] = nullptr;
        ++holes_;
    }
    if (component.fixedSlot_ != Component::kNoSlot) {
        fixedUpdaters_[component.fixedSlot_] = nullptr;
        ++holes_;
    }
    component.updateSlot_ = component.fixedSlot_ = Component::kNoSlot;
    component.registered_ = false;
    for (auto& [type, index] : typeIndexes_) {
        // Erased at once rather than nulled, which keeps creation order. The cast needs the
        // component's full type, so Unregister has to run before its destructor.
        if (index.cast(component))
            std::erase_if(index.members, [&](const auto& m) { return m.first == &component; });
    }
}

void World::Awaken(Component& component) {
    // A component on an inactive object stays unawoken; AwakenSubtree can wake it later.
    if (component.awoken_ || component.destroying_ || !component.owner_->activeInHierarchy())
        return;
    component.awoken_ = true;
    // Queued before Awake is called, so components created inside Awake start after this one.
    pendingStart_.emplace_back(&component);
    component.Awake();
}

void World::AwakenSubtree(SceneObject& object) {
    if (!object.activeInHierarchy() || object.template_)
        return;
    // Walked by index because an Awake may attach components to this same object and grow the
    // list.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (object.components_[i]->registered_)
            Awaken(*object.components_[i]);
    }
    for (Transform* child : object.transform().children())
        AwakenSubtree(child->gameObject());
}

void World::EndBatch() {
    // Only the outermost batch wakes anything. An Instantiate inside a scene builder takes the
    // depth from 1 to 2 and back to 1, and its components wait for the builder's own EndBatch.
    if (--batchDepth_ > 0)
        return;
    // Awake may create more objects; those wake at once since the batch is over.
    std::vector<Ref<Component>> waking;
    waking.swap(pendingAwake_);
    for (auto& ref : waking) {
        if (Component* c = ref.Get())
            Awaken(*c);
    }
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object)
        return;
    if (delay > 0.0f) {
        // The due time is in scaled game time: a delay of 2.5 requested at time 10 falls due at
        // 12.5, and does not come nearer while the time scale is 0.
        delayedDestroy_.emplace(clock_.time + delay, Ref<SceneObject>(object));
    } else if (!object->destroying_) {
        pendingDestroy_.emplace_back(object);
    }
}

void World::Destroy(Component* component) {
    if (component)
        pendingComponentDestroy_.emplace_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
    if (!object)
        return;
    CallDestroy(*object);
    Delete(*object);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    // The mark goes on the root because BuildScene tests only roots; the whole tree is kept with
    // it.
    if (object)
        object->transform().root().gameObject().surviveLoads_ = true;
}

void World::CallDestroy(SceneObject& object) {
    if (object.destroying_)
        return;
    // Set before any handler runs, so a handler that destroys the same object again cannot cause a
    // second round.
    object.destroying_ = true;
    for (auto& c : object.components_) {
        if (c->destroying_)
            continue;
        c->destroying_ = true;
        // OnDestroy is paired with Awake: a component that never woke is removed silently.
        if (c->awoken_)
            c->OnDestroy();
    }
    for (Transform* child : object.transform().children())
        CallDestroy(child->gameObject());
}

void World::Delete(SceneObject& object) {
    while (!object.transform().children().empty())
        Delete(object.transform().children().back()->gameObject());
    object.transform().DetachFromParent();
    for (auto& c : object.components_)
        Unregister(*c);
    std::size_t slot = object.slot_;
    // The last object fills the gap, so removal takes constant time but changes the order. With
    // five objects, deleting slot 1 moves the one at slot 4 there.
    if (slot + 1 != objects_.size()) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
}

SceneObject* World::Find(const std::string& name) const {
    for (const auto& o : objects_) {
        if (o->activeInHierarchy() && !o->template_ && !o->destroying_ && o->name == name)
            return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (o->activeInHierarchy() && !o->template_ && !o->destroying_ && o->tag == tag)
            out.push_back(o.get());
    }
    return out;
}

void World::RegisterScene(int index, SceneBuilder builder) {
    scenes_[index] = std::move(builder);
}

void World::LoadScene(int index) {
    // A single value, so the last request made in a frame wins.
    pendingScene_ = index;
}

void World::LoadSceneNow(int index) {
    // Drops an earlier request, which would otherwise replace this scene at the end of the next
    // frame.
    pendingScene_.reset();
    BuildScene(index);
}

void World::BuildScene(int index) {
    auto it = scenes_.find(index);
    // Checked before anything is torn down, so an unknown index leaves the present scene standing.
    if (it == scenes_.end())
        throw std::out_of_range("no scene registered at index " + std::to_string(index));
    std::vector<SceneObject*> leaving;
    for (const auto& o : objects_) {
        if (!o->transform().parent() && !o->surviveLoads_)
            leaving.push_back(o.get());
    }
    // Held as Refs because one root's handler may delete another root. All handlers run before the
    // first deletion.
    std::vector<Ref<SceneObject>> refs(leaving.begin(), leaving.end());
    for (auto& r : refs) {
        if (r)
            CallDestroy(*r);
    }
    for (auto& r : refs) {
        if (r)
            Delete(*r);
    }
    Compact();
    activeScene_ = index;
    // Awake waits until the builder has returned, so it can find every object of the scene.
    BeginBatch();
    it->second(*this);
    EndBatch();
    for (EngineSystem* s : systems_)
        s->SceneLoaded(*this, index);
}

void World::AddSystem(EngineSystem* system) {
    systems_.push_back(system);
}

void World::RemoveSystem(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::Step(float deltaTime) {
    current = this;
    clock_.unscaledDeltaTime = deltaTime;
    clock_.deltaTime = deltaTime * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += deltaTime;
    ++clock_.frameCount;

    for (EngineSystem* s : systems_)
        s->BeginFrame(*this);

    // With a 0.02 s step, a 2 s stall leaves 1/3 s here, which gives 16 fixed steps and carries
    // the rest over. clock_.time still advances by the full scaled delta.
    accumulator_ = std::min(accumulator_ + clock_.deltaTime, kMaxFrameAdvance);
    const float frameDelta = clock_.deltaTime;
    // A small tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (accumulator_ + 1e-7 >= clock_.fixedDeltaTime) {
        accumulator_ -= clock_.fixedDeltaTime;
        RunFixedStep();
    }
    // RunFixedStep overwrote deltaTime with the fixed step; Start and Update need the frame's own
    // value.
    clock_.deltaTime = frameDelta;

    // Starts come after the fixed steps, so a component gets its first FixedUpdate no earlier than
    // the frame after its Start.
    RunStarts();
    RunUpdates();
    scheduler_.Run(clock_.time);
    routines_.Run(clock_.time);
    for (EngineSystem* s : systems_)
        s->Render(*this);
    EndFrame();
}

void World::RunFixedStep() {
    clock_.inFixedStep = true;
    clock_.fixedTime += clock_.fixedDeltaTime;
    clock_.deltaTime = clock_.fixedDeltaTime;
    RunSteps(fixedUpdaters_, &Component::noFixedUpdate_, &Component::fixedSlot_, &Component::FixedUpdate);
    for (EngineSystem* s : systems_)
        s->FixedStep(*this, clock_.fixedDeltaTime);
    clock_.inFixedStep = false;
}

void World::RunStarts() {
    // Components made by a Start also start in this frame.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> starting;
        starting.swap(pendingStart_);
        std::vector<Ref<Component>> waiting;
        for (auto& ref : starting) {
            Component* c = ref.Get();
            if (!c || c->destroying_ || c->started_)
                continue;
            // An inactive or disabled component is not forgotten: it goes back to the queue and is
            // tried again.
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(std::move(ref));
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        if (pendingStart_.empty()) {
            pendingStart_.swap(waiting);
            break;
        }
        // Some Start queued new components, so another round follows. Those still waiting go
        // behind them and get another chance, as a Start may have enabled them.
        pendingStart_.insert(pendingStart_.end(), std::make_move_iterator(waiting.begin()),
                             std::make_move_iterator(waiting.end()));
        if (pendingStart_.size() == waiting.size())
            break;
    }
}

void World::RunUpdates() {
    RunSteps(updaters_, &Component::noUpdate_, &Component::updateSlot_, &Component::Update);
}

void World::EndFrame() {
    // The map is sorted by due time, so the loop can stop at the first entry that is not due.
    while (!delayedDestroy_.empty() && delayedDestroy_.begin()->first <= clock_.time) {
        if (SceneObject* o = delayedDestroy_.begin()->second.Get())
            pendingDestroy_.emplace_back(o);
        delayedDestroy_.erase(delayedDestroy_.begin());
    }
    std::vector<Ref<Component>> goneComponents;
    // Swapped once only: a component destroyed by one of these handlers waits for the next frame's
    // end, while objects they destroy still go in this one.
    goneComponents.swap(pendingComponentDestroy_);
    for (auto& ref : goneComponents) {
        Component* c = ref.Get();
        if (!c || c->destroying_)
            continue;
        c->destroying_ = true;
        if (c->awoken_)
            c->OnDestroy();
        SceneObject& owner = c->gameObject();
        // Must precede the erase below, which frees the component while the world's lists would
        // still point to it.
        Unregister(*c);
        auto& list = owner.components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                   list.end());
    }
    // OnDestroy may destroy more objects: keep going until nothing is pending.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<SceneObject>> gone;
        gone.swap(pendingDestroy_);
        for (auto& ref : gone) {
            if (SceneObject* o = ref.Get())
                CallDestroy(*o);
        }
        // Handlers for the whole round have finished by now. An object already deleted along with
        // its parent yields null here and is skipped.
        for (auto& ref : gone) {
            if (SceneObject* o = ref.Get())
                Delete(*o);
        }
    }
    // Every pass skips empty slots: the lists are packed once a quarter of them is empty, not
    // after every frame in which a shell or a piece of debris went (a battle's frames mostly do).
    if (holes_ * 4 >= components_.size())
        Compact();
    if (pendingScene_) {
        int index = *pendingScene_;
        // Cleared before building, so a LoadScene called during the build is kept for the next
        // frame's end.
        pendingScene_.reset();
        BuildScene(index);
    }
}

void World::RunSteps(std::vector<Component*>& list, bool Component::*empty, std::size_t Component::*slot,
                     void (Component::*step)()) {
    // Components made by a step join the list's end and wait for the next pass.
    const std::size_t count = list.size();
    // An index survives the reallocation that appending components may cause, where an iterator
    // would not.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c)
            continue;
        if (c->*empty) {
            Drop(list, c->*slot);
            continue;
        }
        if (c->started_ && c->enabled && c->owner_->activeInHierarchy_ && !c->destroying_)
            (c->*step)();
    }
}

void World::Drop(std::vector<Component*>& list, std::size_t& slot) {
    // slot refers to the component's own field, so the list entry must be cleared before the field
    // is overwritten.
    list[slot] = nullptr;
    slot = Component::kNoSlot;
    ++holes_;
}

void World::Compact() {
    if (holes_ == 0)
        return;
    auto compact = [](std::vector<Component*>& list, std::size_t Component::*slot) {
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c)
                continue;
            // Entries keep their order and move only towards the front: A, null, B, null, C
            // becomes A, B, C with slots 0, 1, 2. EndFrame does this after the update passes,
            // whose indexes it would shift.
            c->*slot = out;
            list[out++] = c;
        }
        list.resize(out);
    };
    compact(components_, &Component::slot_);
    compact(updaters_, &Component::updateSlot_);
    compact(fixedUpdaters_, &Component::fixedSlot_);
    holes_ = 0;
}
