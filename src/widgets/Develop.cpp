/*
 * Filters toggles by on-state; duplicates are found by scanning the result, which suits short
 * lists, and entries must not be null.
 */
#include "widgets/Develop.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

std::vector<Toggle*> Develop::GetNumberofBoolean(const std::vector<Toggle*>& toggles, bool value) {
    std::vector<Toggle*> matching;
    for (Toggle* t : toggles) {
        if (t->isOn() == value && std::find(matching.begin(), matching.end(), t) == matching.end()) {
            matching.push_back(t);
        }
    }
    return matching;
}
