#pragma once

#include <string>

// Tells the player why the game cannot start, or why it stopped: a line on the error output, and
// in the browser the same text on the page in place of its loading bar (the page's console is
// quiet and the bar would stand full with nothing said).
struct FatalMessage {
    static void Show(const std::string& text);
};
