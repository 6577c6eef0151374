#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;

// The menu's robot difficulty: easy, normal, hard. The chosen one is marked; a choice is stored
// and carried into the next battle.
class DifficultyChoice : public Cloneable<DifficultyChoice> {
public:
    // Backgrounds of the three buttons, easy first.
    std::array<Ref<Image>, 3> marks;

    void Choose(int level);

    void Start() override;

private:
    void Show();
};
