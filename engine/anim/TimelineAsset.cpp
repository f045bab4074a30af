/*
 * Turns timeline JSON into a TimelineAsset and answers questions about its tracks and length.
 * FromJson reads track by track, checks times and list sizes as it goes, and throws at the first
 * problem, so a caller gets a complete asset or none. Clips and markers end up sorted by time
 * whatever their order in the JSON. The duration is worked out last, because it depends on all the
 * tracks.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
constexpr size_t kMaxItems = 100000;
constexpr double kMaxTime = 24 * 3600.0;

// Reads an optional time in seconds, giving def when the key is absent. A value that is present
// must be finite and lie between 0 and 86400, both included; `where` names the track in the error.
double Time(const nlohmann::json& j, const char* key, double def, const std::string& where) {
    if (!j.contains(key)) return def;
    double v = j.at(key).get<double>();
    if (!std::isfinite(v) || v < 0 || v > kMaxTime)
        throw std::runtime_error(where + ": \"" + key + "\" must be a time between 0 and 24 hours");
    return v;
}
}  // namespace

// Names need not be unique: the first match wins, and -1 means there is none.
int TimelineAsset::FindTrack(const std::string& name) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].name == name) return static_cast<int>(i);
    return -1;
}

// Muted tracks count as well, and a timeline with no clips or markers gives 0.
double TimelineAsset::ComputeDuration() const {
    double d = 0;
    for (auto& t : tracks) {
        for (auto& c : t.clips) d = std::max(d, c.End());
        for (auto& m : t.markers) d = std::max(d, m.time);
    }
    return d;
}

std::unique_ptr<TimelineAsset> TimelineAsset::FromJson(
    const nlohmann::json& j, const std::function<AnimationClip*(const std::string&)>& loadClip) {
    if (!j.is_object()) throw std::runtime_error("timeline: not a JSON object");
    auto asset = std::make_unique<TimelineAsset>();
    asset->SetName(j.value("name", std::string()));
    const auto& tracks = j.at("tracks");
    if (!tracks.is_array() || tracks.size() > kMaxItems) throw std::runtime_error("timeline: bad \"tracks\"");
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const auto& tj = tracks[ti];
        std::string where = "timeline track " + std::to_string(ti);
        TimelineTrack track;
        std::string type = tj.at("type").get<std::string>();
        if (type == "animation")
            track.type = TimelineTrackType::Animation;
        else if (type == "audio")
            track.type = TimelineTrackType::Audio;
        else if (type == "marker")
            track.type = TimelineTrackType::Marker;
        else
            throw std::runtime_error(where + ": unknown type \"" + type + "\"");
        // An unnamed track is called after its type and index, so an audio track at index 2
        // becomes "audio2".
        track.name = tj.value("name", type + std::to_string(ti));
        track.muted = tj.value("muted", false);
        if (track.type == TimelineTrackType::Marker) {
            const auto& markers = tj.at("markers");
            if (!markers.is_array() || markers.size() > kMaxItems)
                throw std::runtime_error(where + ": bad \"markers\"");
            for (auto& mj : markers) {
                TimelineMarker m;
                m.time = Time(mj, "time", 0, where);
                m.type = mj.at("type").get<std::string>();
                if (mj.contains("fields")) {
                    if (!mj["fields"].is_object())
                        throw std::runtime_error(where + ": marker fields must be an object");
                    m.fields = mj["fields"];
                }
                m.remark = mj.value("remark", std::string());
                track.markers.push_back(std::move(m));
            }
            // The sort is stable, so markers at the same time keep their order from the JSON.
            std::stable_sort(track.markers.begin(), track.markers.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
        } else {
            const auto& clips = tj.at("clips");
            if (!clips.is_array() || clips.size() > kMaxItems)
                throw std::runtime_error(where + ": bad \"clips\"");
            for (auto& cj : clips) {
                TimelineClip c;
                c.clip = cj.at("clip").get<std::string>();
                c.start = Time(cj, "start", 0, where);
                c.clipIn = Time(cj, "clipIn", 0, where);
                c.speed = cj.value("speed", 1.0);
                // Zero has to be refused because the default duration below divides by speed; the
                // upper limit is 100.
                if (!std::isfinite(c.speed) || c.speed <= 0 || c.speed > 100)
                    throw std::runtime_error(where + ": \"speed\" must be above 0");
                c.volume = cj.value("volume", 1.0f);
                c.loop = cj.value("loop", false);
                if (track.type == TimelineTrackType::Animation) {
                    // With no loader, the first animation clip is reported as not found.
                    AnimationClip* a = loadClip ? loadClip(c.clip) : nullptr;
                    if (!a) throw std::runtime_error(where + ": animation clip \"" + c.clip + "\" not found");
                    c.animation = a;
                    // By default the clip runs to the end of its source: a length of 10 with
                    // clipIn 2 at speed 2 lasts 4 seconds.
                    c.duration = Time(cj, "duration", (a->length - c.clipIn) / c.speed, where);
                } else {
                    // Audio files are not opened here, so there is no length from which to derive
                    // a default.
                    if (!cj.contains("duration"))
                        throw std::runtime_error(where + ": audio clips need a duration");
                    c.duration = Time(cj, "duration", 0, where);
                }
                track.clips.push_back(std::move(c));
            }
            std::stable_sort(track.clips.begin(), track.clips.end(),
                             [](auto& a, auto& b) { return a.start < b.start; });
        }
        asset->tracks.push_back(std::move(track));
    }
    // The JSON can lengthen the timeline but not cut it: with content ending at 12, a duration of
    // 15 gives 15 and one of 10 gives 12.
    asset->duration = std::max(asset->ComputeDuration(), Time(j, "duration", 0, "timeline"));
    return asset;
}

}  // namespace engine
