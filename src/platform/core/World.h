#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

// Owns every scene object and steps frames:
// input, fixed steps (components, then physics and contacts), Start then Update,
// calls by name and routines, render, then pending destructions and a pending scene load.
class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to: the newest one alive.
    static World& Current();
    static bool HasCurrent();

    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A detached tree root (or a node under one) that is only ever copied.
    SceneObject* CreateTemplate(std::string name);

    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position,
                             const glm::quat& rotation, Transform* parent = nullptr);

    // Takes effect at the end of the frame, or once `delay` seconds of game time have passed.
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // At once; for authoring code that runs outside the frame loop.
    void DestroyImmediate(SceneObject* object);
    void DontDestroyOnLoad(SceneObject* object);

    // The first active object of that name.
    SceneObject* Find(const std::string& name) const;
    std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
    // The active components of that type (or one derived from it), in creation order.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    void RegisterScene(int index, SceneBuilder builder);
    // Requested now, loaded after the current frame.
    void LoadScene(int index);
    // Loaded at once (start-up and tests).
    void LoadSceneNow(int index);
    int activeScene() const { return activeScene_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }

    void Step(float deltaTime);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T>
    T* GetSystem() const;

    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class SceneObject;
    friend class Component;

    SceneObject* Adopt(std::unique_ptr<SceneObject> object, Transform* parent);
    void Register(Component& component);
    void Unregister(Component& component);
    void Awaken(Component& component);
    void AwakenSubtree(SceneObject& object);
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    SceneObject* CloneTree(const SceneObject& original, Transform* parent);
    void CallDestroy(SceneObject& object);
    void Delete(SceneObject& object);
    void RunFixedStep();
    void RunStarts();
    void RunUpdates();
    void EndFrame();
    void BuildScene(int index);
    void Compact();
    // One pass of an update list: calls `step` of each live, started, enabled component and drops
    // those whose class left it empty.
    void RunSteps(std::vector<Component*>& list, bool Component::*empty, std::size_t Component::*slot,
                  void (Component::*step)());
    // Takes a component out of one of the update lists.
    void Drop(std::vector<Component*>& list, std::size_t& slot);

    // The live components of one searched type, in creation order, kept up to date from its
    // first search on: a search walks them instead of casting every component of the world.
    struct TypeIndex {
        void* (*cast)(Component&) = nullptr;
        std::vector<std::pair<Component*, void*>> members;
    };
    template <class T>
    const TypeIndex& IndexOf() const;

    Clock clock_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // live components in creation order; null slots until compacted
    // The live components whose Update / FixedUpdate may do something, in creation order: a
    // class that leaves one empty drops out of its list after the first call. Null slots until
    // compacted.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::multimap<double, Ref<SceneObject>> delayedDestroy_;
    std::map<int, SceneBuilder> scenes_;
    std::optional<int> pendingScene_;
    int activeScene_ = -1;
    int batchDepth_ = 0;
    // Empty slots in the component lists, taken out by Compact.
    std::size_t holes_ = 0;
    double accumulator_ = 0.0;
    mutable std::unordered_map<std::type_index, TypeIndex> typeIndexes_;
    World* previous_;
};

template <class T>
const World::TypeIndex& World::IndexOf() const {
    auto [it, added] = typeIndexes_.try_emplace(std::type_index(typeid(T)));
    TypeIndex& index = it->second;
    if (added) {
        index.cast = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
        for (Component* c : components_) {
            if (void* t = c ? index.cast(*c) : nullptr)
                index.members.emplace_back(c, t);
        }
    }
    return index;
}

template <class T>
T* World::FindObjectOfType() const {
    for (const auto& [c, t] : IndexOf<T>().members) {
        if (c->gameObject().activeInHierarchy())
            return static_cast<T*>(t);
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& [c, t] : IndexOf<T>().members) {
        if (c->gameObject().activeInHierarchy())
            out.push_back(static_cast<T*>(t));
    }
    return out;
}

template <class T>
T* World::GetSystem() const {
    for (EngineSystem* s : systems_) {
        if (auto* t = dynamic_cast<T*>(s))
            return t;
    }
    return nullptr;
}
