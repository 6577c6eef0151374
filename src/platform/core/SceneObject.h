#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class Component;
class Transform;
class World;

// A node of the scene: name, tag, layer, activation, a transform and components.
// Objects are made and owned by their World (CreateObject, Instantiate, scene builders).
class SceneObject : public Object {
public:
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Counts every change of any object's active-in-hierarchy state: while it stands still, a
    // state read before still holds.
    static std::uint64_t activityChanges() { return activityChanges_; }
    // A template is a detached tree: never stepped, never found, only copied.
    bool isTemplate() const { return template_; }
    bool CompareTag(const std::string& other) const { return tag == other; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // On this object only.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    std::size_t ChildCount() const;
    SceneObject& ChildObject(std::size_t index) const;
    SceneObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;

    SceneObject(World& world, std::string name, bool isTemplate);
    SceneObject(const SceneObject& original, World& world);

    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t slot_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool surviveLoads_ = false;
    bool destroying_ = false;
    static inline std::uint64_t activityChanges_ = 0;
};

#include "platform/core/SceneObject.inl"
#include "platform/core/Transform.h"
