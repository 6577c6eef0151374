#include "platform/core/CloneMap.h"

namespace {
thread_local CloneMap* active = nullptr;
}

CloneMap::CloneMap() : previous_(active) { active = this; }

CloneMap::~CloneMap() { active = previous_; }

void CloneMap::Reserve(const Object& original) {
    cells_.emplace(&original, std::make_shared<Object*>(nullptr));
}

const Object::Cell& CloneMap::Remap(const Object::Cell& cell) {
    if (!active || !cell || !*cell) return cell;
    auto it = active->cells_.find(*cell);
    return it == active->cells_.end() ? cell : it->second;
}

Object::Cell CloneMap::TakeCellFor(const Object& original) {
    if (!active) return nullptr;
    auto it = active->cells_.find(&original);
    return it == active->cells_.end() ? nullptr : it->second;
}
