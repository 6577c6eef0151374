#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class SceneObject;
class Transform;
class World;
struct Collision;
class Collider;

// Behaviour attached to a scene object. The world calls the lifecycle steps:
// Awake at creation, Start before the first frame step, Update each frame, FixedUpdate each
// fixed step, the contact calls after a physics step, OnDestroy when the object goes.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    virtual std::unique_ptr<Component> Clone() const = 0;

    bool enabled = true;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls by name: `method` runs after `delay` seconds of game time (and then every `period`).
    template <class T>
    void Invoke(const std::string& name, float delay, void (T::*method)());
    template <class T>
    void InvokeRepeating(const std::string& name, float delay, float period, void (T::*method)());
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Resumable routines run until their first wait at once; they end with this component.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void Start() {}
    // The base steps do nothing and mark the component, so the world stops calling them for a
    // class that does not override them (an override must not call these).
    virtual void Update() { noUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

private:
    friend class World;
    friend class SceneObject;

    void ScheduleCall(const std::string& name, float delay, float period,
                      std::function<void(Component&)> call);

    SceneObject* owner_ = nullptr;
    std::size_t slot_ = 0;
    // Places in the world's update lists (kNoSlot once out of one).
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t updateSlot_ = kNoSlot;
    std::size_t fixedSlot_ = kNoSlot;
    bool registered_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
};

// Gives a component class its Clone: a copy with every field value.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

#include "platform/core/Component.inl"
