/*
 * Stores the chosen robot difficulty in the settings, passes it to the data manager if one exists,
 * and recolours the buttons to match the stored value.
 */
#include "widgets/DifficultyChoice.h"

#include "battle/DataManager.h"
#include "battle/Settings.h"
#include "platform/ui/Image.h"
#include "widgets/AudioManager.h"

namespace {
const glm::vec4 kChosen{0.96f, 0.72f, 0.2f, 1};
const glm::vec4 kOther{0.22f, 0.32f, 0.42f, 0.95f};
}  // namespace

void DifficultyChoice::Start() {
    Show();
}

void DifficultyChoice::Choose(int level) {
    if (AudioManager::instance)
        AudioManager::instance->Play("switch");
    Settings::SetRobotDifficulty(static_cast<Settings::Difficulty>(level));
    // Read back from the settings rather than taken from `level`, so both hold the same value.
    if (DataManager::instance)
        DataManager::instance->robotDifficulty = static_cast<int>(Settings::RobotDifficulty());
    Show();
}

void DifficultyChoice::Show() {
    const int chosen = static_cast<int>(Settings::RobotDifficulty());
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        // A button without a background is skipped.
        if (Image* mark = marks[static_cast<std::size_t>(i)].Get())
            mark->color = i == chosen ? kChosen : kOther;
    }
}
