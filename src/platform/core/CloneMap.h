#pragma once

#include <utility>
#include <vector>

#include "platform/core/Object.h"

// While an instantiation runs, maps the cells of the original tree to the cells reserved
// for the copy. Handles copied in that time are redirected through it.
class CloneMap {
public:
    CloneMap();
    ~CloneMap();
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;

    void Reserve(const Object& original);
    // Call once every original is reserved, before copying.
    void Seal();

    // The cell a copy of `cell` should hold: the reserved one inside the tree, `cell` outside.
    static const Object::Cell& Remap(const Object::Cell& cell);
    // The reserved cell for a copy of `original`, or null when no instantiation covers it.
    static Object::Cell TakeCellFor(const Object& original);

private:
    const Object::Cell* Find(const Object* original) const;

    // Sorted by original address once sealed: a template has a few dozen entries at most.
    std::vector<std::pair<const Object*, Object::Cell>> cells_;
    CloneMap* previous_;
};
