#pragma once

#include <vector>

class Toggle;

// List helpers for groups of toggles.
class Develop {
public:
    // The toggles whose on-state equals `value`, in order, each taken once.
    static std::vector<Toggle*> GetNumberofBoolean(const std::vector<Toggle*>& toggles, bool value);
};
