#pragma once

#include <string>

// Looks for a real battle for the multiplayer button. The app provides one when a server is
// configured; without one the menu plays its simulated search. Polled on the main thread.
class MatchFinder {
public:
    enum class Status { Searching, Found, Failed };

    // The one the menu uses; null when the game plays offline.
    static inline MatchFinder* current = nullptr;

    virtual ~MatchFinder() = default;
    // Begins a new search (any earlier one is given up).
    virtual void Start() = 0;
    virtual Status Poll() = 0;
    // One line for the player on why the search failed, in the game's language.
    virtual const std::string& Failure() const = 0;
    // Gives the search up; a found battle is left.
    virtual void Cancel() = 0;
};
