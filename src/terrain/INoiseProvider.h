#pragma once

// A source of normalised terrain heights over noise coordinates.
class INoiseProvider {
public:
    virtual ~INoiseProvider() = default;
    virtual float GetValue(float x, float z) const = 0;
};
