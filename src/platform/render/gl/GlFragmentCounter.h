#pragma once

#include "platform/render/gl/GlApi.h"

// Counts the fragment shader invocations between Begin and End with the pipeline-statistics query
// (desktop GL 4.6, or its ARB extension): what a frame's pixels cost the GPU, overdraw included.
// WebGL has no such query: there the count is never available.
class GlFragmentCounter {
public:
    GlFragmentCounter() = default;
    ~GlFragmentCounter();
    GlFragmentCounter(const GlFragmentCounter&) = delete;
    GlFragmentCounter& operator=(const GlFragmentCounter&) = delete;

    // False when the context cannot count; Begin and End then do nothing.
    bool Available();
    void Begin();
    // The invocations since Begin (waits for the GPU to finish them); -1 when not counted.
    long long End();

private:
    // Used on the desktop side only: the web's has no query.
    [[maybe_unused]] GLuint query_ = 0;
    [[maybe_unused]] int available_ = -1;  // not asked yet
    [[maybe_unused]] bool counting_ = false;
};
