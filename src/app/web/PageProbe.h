#pragma once

class App;

// What the page's tests and figures may ask the running game (exported to JavaScript as
// tb_probe): where an interface element is, which scene is up, where the player is, how much
// ground the craters took, the result and the stored high score; and the autopilot's finger
// movements for the next frame, which the test then performs as real touches on the page.
// Read-only except `best N` (stores a high score the way a finished battle does) and `speed N`.
// It is built only into the page of the tests and figures (TB_PAGE_PROBE; the release page has
// none), and even there answers only a page opened with ?probe: elsewhere every question gets
// null. A speed is a finite number from 0 to 8; anything else is refused (null).
class PageProbe {
public:
    static void Attach(App* app);
    // Counts the frames run, for the page's frame-rate figure.
    static void FrameRun();
};
