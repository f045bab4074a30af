#pragma once

#include <cstdint>

namespace engine::ar {

// What a ray cast may hit, as bit flags. A hit reports the one kind it met.
enum class TrackableType : std::uint32_t {
    None = 0,
    PlaneWithinPolygon = 1,   // inside the detected outline of a plane
    PlaneWithinBounds = 2,    // inside the plane's bounding rectangle
    PlaneWithinInfinity = 4,  // anywhere on the plane's infinite extension
    Planes = 7,
    All = 0xffffffffu,
};

constexpr TrackableType operator|(TrackableType a, TrackableType b) {
    return static_cast<TrackableType>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr TrackableType operator&(TrackableType a, TrackableType b) {
    return static_cast<TrackableType>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(TrackableType set, TrackableType flags) {
    return (set & flags) != TrackableType::None;
}

// Names one detected thing for as long as the session tracks it. The second
// half is the session's generation: a reset starts a new one, so ids of the
// old session never name a thing of the new one.
struct TrackableId {
    std::uint64_t subId1 = 0;
    std::uint64_t subId2 = 0;
    bool operator==(const TrackableId&) const = default;
    auto operator<=>(const TrackableId&) const = default;
    bool IsValid() const { return subId1 != 0 || subId2 != 0; }
};

}  // namespace engine::ar
