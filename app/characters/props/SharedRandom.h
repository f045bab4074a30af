#pragma once

#include <cstdint>

namespace mirova {

// The app's one random generator (main thread only). Seeded from the system
// at first use; tests fix the seed with InitState.
class SharedRandom {
public:
    static void InitState(std::uint64_t seed);
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int64_t Range(std::int64_t minInclusive, std::int64_t maxExclusive);
    // A uniform number in [0, 1].
    static float Value();
};

}  // namespace mirova
