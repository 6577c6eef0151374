/*
 * Builds, copies and tears down scene nodes, and carries activation down the tree. Attach takes
 * ownership of components, keeping the transform first. SetActive changes only the node's own
 * flag; RefreshActive combines it with the parent's state and recurses. The transform must be
 * attached before activation or the tree accessors are used, as they dereference it unchecked.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

SceneObject::SceneObject(World& world, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), world_(&world), template_(isTemplate) {}

// Copies neither components nor template_, so a copy of a template starts as an ordinary object.
// With no parent yet, its effective state is its own flag.
SceneObject::SceneObject(const SceneObject& original, World& world)
    : Object(original),
      name(original.name),
      tag(original.tag),
      layer(original.layer),
      world_(&world),
      activeSelf_(original.activeSelf_),
      activeInHierarchy_(original.activeSelf_) {}

SceneObject::~SceneObject() {
    // Components go before the transform they may still read.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    // The first Transform goes to the front even if others came earlier, which the destructor
    // relies on, and it skips Register.
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) {
        transform_ = t;
        components_.insert(components_.begin(), std::move(component));
        return raw;
    }
    components_.push_back(std::move(component));
    world_->Register(*raw);
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // A root counts as having an active parent.
    Transform* parent = transform_->parent();
    RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool wasActive = activeInHierarchy_;
    activeInHierarchy_ = activeSelf_ && parentActive;
    if (activeInHierarchy_ != wasActive)
        ++activityChanges_;
    for (Transform* child : transform_->children())
        child->gameObject().RefreshActive(activeInHierarchy_);
    // Children have recursed by now, so a child that became active makes this call before its
    // parent. During a batch nothing is awakened here.
    if (activeInHierarchy_ && !wasActive && world_->batchDepth_ == 0)
        world_->AwakenSubtree(*this);
}

std::size_t SceneObject::ChildCount() const {
    return transform_->children().size();
}

SceneObject& SceneObject::ChildObject(std::size_t index) const {
    return transform_->children()[index]->gameObject();
}

SceneObject* SceneObject::ParentObject() const {
    Transform* parent = transform_->parent();
    return parent ? &parent->gameObject() : nullptr;
}
