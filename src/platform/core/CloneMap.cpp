/*
 * Redirects handles while an object tree is being copied. Each map makes itself the thread's
 * active one and restores the previous one when destroyed, so nested maps must end in reverse
 * order. Reserve every original, then Seal, then copy: lookups are binary searches and need the
 * sorted order.
 */
#include "platform/core/CloneMap.h"

#include <algorithm>

namespace {
thread_local CloneMap* active = nullptr;
}

CloneMap::CloneMap() : previous_(active) {
    active = this;
}

CloneMap::~CloneMap() {
    active = previous_;
}

void CloneMap::Reserve(const Object& original) {
    // The cell holds null at first, because the copy does not exist yet.
    cells_.emplace_back(&original, std::make_shared<Object*>(nullptr));
}

void CloneMap::Seal() {
    std::sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const Object::Cell* CloneMap::Find(const Object* original) const {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), original,
                               [](const auto& entry, const Object* key) { return entry.first < key; });
    return it != cells_.end() && it->first == original ? &it->second : nullptr;
}

const Object::Cell& CloneMap::Remap(const Object::Cell& cell) {
    // Outside an instantiation, or for an empty handle, the cell passes through unchanged.
    if (!active || !cell || !*cell)
        return cell;
    const Object::Cell* reserved = active->Find(*cell);
    return reserved ? *reserved : cell;
}

Object::Cell CloneMap::TakeCellFor(const Object& original) {
    if (!active)
        return nullptr;
    const Object::Cell* reserved = active->Find(&original);
    return reserved ? *reserved : nullptr;
}
