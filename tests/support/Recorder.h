#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

// A component that writes each lifecycle call it gets into a shared journal.
class Recorder : public Cloneable<Recorder> {
public:
    // Where new recorders write; set before creating them, since Awake runs at creation.
    static inline std::vector<std::string>* journal = nullptr;

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) {
        if (journal)
            journal->push_back(gameObject().name + "." + step);
    }
};
