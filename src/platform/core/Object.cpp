/*
 * Keeps each object's shared cell pointing at it from construction, copying included, until the
 * destructor nulls it.
 */
#include "platform/core/Object.h"

#include "platform/core/CloneMap.h"

Object::Object() : cell_(std::make_shared<Object*>(this)) {}

Object::Object(const Object& other) : cell_(CloneMap::TakeCellFor(other)) {
    if (!cell_)
        cell_ = std::make_shared<Object*>(nullptr);
    *cell_ = this;
}

Object::~Object() {
    *cell_ = nullptr;
}
