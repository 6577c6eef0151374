#pragma once

#include <memory>

// Base of everything a weak handle can point at (scene objects and components).
// Each object owns a shared cell holding its own address; the cell is emptied when the
// object dies, so every handle that shares it reads as empty from then on.
class Object {
public:
    using Cell = std::shared_ptr<Object*>;

    Object();
    // A copy made while a template is being instantiated takes the cell reserved for it, so
    // handles copied into the new tree already point at it.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const Cell& GetCell() const { return cell_; }

private:
    Cell cell_;
};
