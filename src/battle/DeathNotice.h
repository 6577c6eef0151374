#pragma once

#include <string>
#include "platform/core/Component.h"

#include "platform/core/Ref.h"

class SceneObject;
class Text;

// While the player's vehicle lies wrecked: who destroyed it and the seconds left until the
// vehicle choice comes back.
class DeathNotice : public Cloneable<DeathNotice> {
public:
    Ref<SceneObject> panel;
    Ref<Text> killer;
    Ref<Text> countdown;

    void Update() override;

private:
    // `ownShell`: the shooter's seat is the player's own, which the notice says so.
    void ShowKiller(const std::string& name, int team, bool ownShell);

    // Game time at which the wreck was first seen; negative while the player is not wrecked.
    float wreckedSince_ = -1.0f;
};
