#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

// The class-wide `instance` of a process-wide service.
// Claim() at creation: the first live copy becomes `instance`, a later copy destroys its own
// object; either way the object survives scene loads.
template <class T>
class Singleton {
public:
    static inline Ref<T> instance;

protected:
    // True when `self` is (or became) the instance.
    static bool Claim(T* self, bool surviveLoads = true) {
        bool owns = true;
        if (!instance) {
            instance = self;
        } else if (instance.Get() != self) {
            self->world().Destroy(&self->gameObject());
            owns = false;
        }
        if (surviveLoads)
            self->world().DontDestroyOnLoad(&self->gameObject());
        return owns;
    }
};
