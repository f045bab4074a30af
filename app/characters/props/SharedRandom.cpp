/*
 * Draws all random numbers from one generator, so a single InitState call fixes the sequence for
 * every caller.
 */
#include "app/characters/props/SharedRandom.h"

#include <random>

namespace mirova {

namespace {
std::mt19937_64& Generator() {
    // Built on the first call, whether that is a draw or InitState, which then replaces the system
    // seed.
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void SharedRandom::InitState(std::uint64_t seed) {
    Generator().seed(seed);
}

std::int64_t SharedRandom::Range(std::int64_t minInclusive, std::int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both bounds, hence the minus one: Range(0, 5) draws 0 to 4.
    std::uniform_int_distribution<std::int64_t> pick(minInclusive, maxExclusive - 1);
    return pick(Generator());
}

float SharedRandom::Value() {
    std::uniform_real_distribution<float> pick(0.0f, 1.0f);
    return pick(Generator());
}

}  // namespace mirova
