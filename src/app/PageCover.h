#pragma once

// Whether the platform hides the game behind a screen of its own: a browser page held upright
// covers the landscape game with a request to turn the phone. A desktop window never does.
class PageCover {
public:
    static bool Shown();
};
