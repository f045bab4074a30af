#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

enum class TimelineTrackType { Animation, Audio, Marker };

// A clip placed on a track: it is active in [start, start + duration) and
// plays its source from `clipIn` on, at `speed`.
struct TimelineClip {
    std::string clip;              // resource path of the clip (animation clip or audio file)
    Ref<AnimationClip> animation;  // resolved for animation tracks
    double start = 0;
    double duration = 0;
    double clipIn = 0;
    double speed = 1;
    float volume = 1;
    bool loop = false;

    double End() const { return start + duration; }
};

// A marker: a time, a type name and typed fields for whoever receives it.
struct TimelineMarker {
    double time = 0;
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
    std::string remark;
};

struct TimelineTrack {
    TimelineTrackType type = TimelineTrackType::Animation;
    std::string name;
    bool muted = false;
    std::vector<TimelineClip> clips;      // sorted by start
    std::vector<TimelineMarker> markers;  // sorted by time
};

// A performance: tracks of animation clips, audio clips and markers on one
// time line (JSON; see docs/formats/timeline.md).
class TimelineAsset : public Object {
public:
    std::vector<TimelineTrack> tracks;
    double duration = 0;

    int FindTrack(const std::string& name) const;
    // The end of the last clip or marker.
    double ComputeDuration() const;

    // `loadClip` resolves animation clip paths (nullptr: left unresolved and
    // refused). Throws std::runtime_error naming the problem.
    static std::unique_ptr<TimelineAsset> FromJson(
        const nlohmann::json& j, const std::function<AnimationClip*(const std::string&)>& loadClip);
};

}  // namespace engine
