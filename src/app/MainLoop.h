#pragma once

#include <memory>

class App;

// Drives the app's one-frame function until it asks to stop: a loop that sleeps between frames on
// the desktop, the page's animation callback in the browser.
class MainLoop {
public:
    // Returns the exit status once the loop ends. In the browser it never returns: the page keeps
    // calling frames and the app lives on the heap for as long as the page does.
    static int Run(std::unique_ptr<App> app);
};
