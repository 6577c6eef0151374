#include "platform/core/Random.h"

namespace {
constexpr std::uint64_t kDraws = std::uint64_t{1} << 32;
}  // namespace

std::mt19937& Random::Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(std::uint32_t seed) {
    Engine().seed(seed);
}

float Random::value() {
    // Dividing by the largest draw makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    return Range(Engine(), min, max);
}

int Random::Range(std::mt19937& engine, int min, int max) {
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Draws past the last whole multiple of the span are drawn again, so every value is as likely.
    const std::uint64_t limit = kDraws - kDraws % span;
    std::uint64_t draw = engine();
    while (draw >= limit)
        draw = engine();
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

double Random::Fraction(std::mt19937& engine) {
    return static_cast<double>(engine()) / static_cast<double>(kDraws);
}
