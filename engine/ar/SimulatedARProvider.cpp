/*
 * Plays an AR service from a scene description, driven by one Update call per frame. Update walks
 * a state machine from the availability check, through an install if the scene asks for one, to
 * tracking; while tracking it rebuilds the camera pose, planes, point clouds and light for
 * trackingFrame_. People are instead tested against the scene at each ray cast, and the camera
 * picture is built on first request. The frame number moves only while tracking, so a pause holds
 * the playback where it was.
 */
#include "engine/ar/SimulatedARProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/ui/Texture.h"

namespace engine::ar {
namespace {
// Without a path the camera stands at eye height and looks down at the floor ahead.
Pose DefaultCameraPose() {
    Pose p;
    p.position = {0.0f, 1.4f, -1.5f};
    // Aims at the floor point (0, 0, 1), which from here is the direction (0, -1.4, 2.5).
    p.rotation = LookRotation(glm::vec3(0.0f, 0.0f, 1.0f) - p.position);
    return p;
}

// The appear frame counts and the remove frame does not: with 3 and 8 a thing is visible on frames
// 3 to 7. Without a remove frame it stays.
bool VisibleAt(long long frame, std::int64_t appear, const std::optional<std::int64_t>& remove) {
    return frame >= appear && (!remove || frame < *remove);
}

// Entry and exit distances of a ray through an upright cylinder (feet at
// `base`), or nothing when it misses.
std::optional<float> RayCylinder(const Ray& ray, const glm::vec3& base, float radius, float height) {
    // Each test below narrows this range of ray parameters, and an empty range is a miss. Starting
    // at 0 drops what lies behind the origin and makes a ray that starts inside return 0.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    // Between the floor and the top.
    const float y0 = base.y;
    const float y1 = base.y + height;
    // A level ray never crosses the floor or top plane, so its height decides alone, and the
    // division by its y is avoided.
    if (std::abs(ray.direction.y) < 1e-9f) {
        if (ray.origin.y < y0 || ray.origin.y > y1) return std::nullopt;
    } else {
        float a = (y0 - ray.origin.y) / ray.direction.y;
        float b = (y1 - ray.origin.y) / ray.direction.y;
        // A ray going down meets the top first: from y 3 straight down on a height of 1.8 with its
        // base at 0, a is 3 and b is 1.2, so they swap.
        if (a > b) std::swap(a, b);
        tMin = std::max(tMin, a);
        tMax = std::min(tMax, b);
    }
    // Within the radius, in x/z.
    glm::vec2 o(ray.origin.x - base.x, ray.origin.z - base.z);
    glm::vec2 d(ray.direction.x, ray.direction.z);
    float A = glm::dot(d, d);
    float C = glm::dot(o, o) - radius * radius;
    // A vertical ray keeps its distance from the axis, so it is either inside the circle all along
    // or never.
    if (A < 1e-12f) {
        if (C > 0.0f) return std::nullopt;
    } else {
        // Solves A t² + B t + C = 0 for the circle crossings. A level unit ray aimed at the axis
        // from 3 away, with radius 0.5, has A 1, B -6, C 8.75 and disc 1, so it enters at 2.5 and
        // leaves at 3.5.
        float B = 2.0f * glm::dot(o, d);
        float disc = B * B - 4.0f * A * C;
        if (disc < 0.0f) return std::nullopt;
        float s = std::sqrt(disc);
        tMin = std::max(tMin, (-B - s) / (2.0f * A));
        tMax = std::min(tMax, (-B + s) / (2.0f * A));
    }
    if (tMin > tMax) return std::nullopt;
    // Measured in lengths of ray.direction, so it is a true distance only for a unit direction.
    return tMin;
}
}  // namespace

SimulatedARProvider::SimulatedARProvider(ARSceneDescription scene) : scene_(std::move(scene)) {
    // Readers may ask for the pose before the first tracked frame.
    cameraPose_ = CameraPoseAt(0);
}

void SimulatedARProvider::Enter(ARSessionState state, int frames) {
    state_ = state;
    // A timed state lasts at least one frame even if the scene gives 0. Counting starts with the
    // next Update, so 3 frames means leaving on the third Update after entry.
    remaining_ = std::max(1, frames);
}

void SimulatedARProvider::Update(bool running) {
    switch (state_) {
        case ARSessionState::None:
            if (running || checkRequested_)
                Enter(ARSessionState::CheckingAvailability, scene_.checkingFrames);
            break;
        case ARSessionState::CheckingAvailability:
            if (--remaining_ <= 0) {
                if (!scene_.supported)
                    state_ = ARSessionState::Unsupported;
                else
                    state_ = scene_.needsInstall ? ARSessionState::NeedsInstall : ARSessionState::Ready;
            }
            break;
        case ARSessionState::NeedsInstall:
            if (installRequested_) Enter(ARSessionState::Installing, scene_.installingFrames);
            break;
        case ARSessionState::Installing:
            if (--remaining_ <= 0) state_ = ARSessionState::Ready;
            break;
        case ARSessionState::Ready:
            if (running) Enter(ARSessionState::SessionInitializing, scene_.initializingFrames);
            break;
        case ARSessionState::SessionInitializing:
            if (!running) {
                state_ = ARSessionState::Ready;
            } else if (--remaining_ <= 0) {
                state_ = ARSessionState::SessionTracking;
                // The first tracked frame is 0. A session that resumes moves on instead of
                // repeating: stopped after frame 7, it continues with 8.
                if (trackedOnce_) ++trackingFrame_;
                trackedOnce_ = true;
            }
            break;
        case ARSessionState::SessionTracking:
            if (!running)
                state_ = ARSessionState::Ready;
            else
                ++trackingFrame_;
            break;
        case ARSessionState::Unsupported:
            break;
    }
    // Comes after the transitions so that the very frame in which tracking starts already has its
    // pose and planes.
    if (state_ == ARSessionState::SessionTracking) RefreshFrame();
}

void SimulatedARProvider::Reset() {
    ++generation_;
    trackingFrame_ = 0;
    // Cleared together with the frame number, or tracking would start again at 1 instead of 0.
    trackedOnce_ = false;
    planes_.clear();
    pointClouds_.clear();
    light_ = {};
    cameraPose_ = CameraPoseAt(0);
    // Only a running session goes back to initializing; an availability check or install under way
    // keeps its progress.
    if (state_ == ARSessionState::SessionTracking || state_ == ARSessionState::SessionInitializing)
        Enter(ARSessionState::SessionInitializing, scene_.initializingFrames);
}

Pose SimulatedARProvider::CameraPoseAt(long long frame) const {
    const auto& keys = scene_.camera;
    if (keys.empty()) return DefaultCameraPose();
    if (scene_.cameraLoop && keys.size() >= 2) {
        long long first = keys.front().frame;
        long long period = keys.back().frame - first;
        // Wraps before interpolating: with keys from 0 to 10 the period is 10, so frame 13 becomes
        // 3 and frame 10 becomes 0. The last key's own pose is thus replaced by the first's.
        if (frame > first && period > 0) frame = first + (frame - first) % period;
    }
    // Outside the keys the path holds its end poses. These two returns also ensure that the search
    // below, which needs keys sorted by frame, finds a key that has a predecessor.
    if (frame <= keys.front().frame) return {keys.front().position, keys.front().rotation};
    if (frame >= keys.back().frame) return {keys.back().position, keys.back().rotation};
    auto next =
        std::upper_bound(keys.begin(), keys.end(), frame,
                         [](long long f, const ARSceneDescription::CameraKey& k) { return f < k.frame; });
    auto prev = next - 1;
    // The next key's frame is greater than the current frame and the previous one's is not, so the
    // divisor is positive and t lies in [0, 1). Keys at 0 and 10 give 0.5 on frame 5.
    float t = static_cast<float>(frame - prev->frame) / static_cast<float>(next->frame - prev->frame);
    Pose p;
    p.position = glm::mix(prev->position, next->position, t);
    p.rotation = glm::normalize(glm::slerp(prev->rotation, next->rotation, t));
    return p;
}

void SimulatedARProvider::RefreshFrame() {
    const long long f = trackingFrame_;
    cameraPose_ = CameraPoseAt(f);

    planes_.clear();
    for (const auto& plane : scene_.planes) {
        if (!VisibleAt(f, plane.appearFrame, plane.removeFrame)) continue;
        // Needs at least one shape, in ascending frame order: the last one already begun wins, and
        // the first serves until then. Shapes at 0 and 10 give the first on frame 7.
        const ARSceneDescription::PlaneShape* shape = &plane.shapes.front();
        for (const auto& s : plane.shapes)
            if (s.frame <= f) shape = &s;
        ARPlaneData data;
        data.id = {plane.id, generation_};
        data.pose = {shape->position, shape->rotation};
        data.boundary = shape->boundary;
        // An alignment written in the scene takes precedence; otherwise the plane's own y axis,
        // turned into world space, serves as its normal.
        data.alignment =
            plane.alignment ? *plane.alignment : AlignmentFromNormal(shape->rotation * glm::vec3(0, 1, 0));
        planes_.push_back(std::move(data));
    }

    pointClouds_.clear();
    for (const auto& cloud : scene_.pointClouds) {
        if (!VisibleAt(f, cloud.appearFrame, cloud.removeFrame)) continue;
        pointClouds_.push_back({{cloud.id, generation_}, cloud.positions});
    }

    // Cleared first so that frames before the first step carry no estimate. A later step replaces
    // the whole estimate and does not merge with the one before.
    light_ = {};
    for (const auto& step : scene_.light)
        if (step.frame <= f) light_ = step.estimate;
}

void SimulatedARProvider::BuildCameraImage() {
    const auto& desc = scene_.cameraImage;
    if (!desc.file.empty()) {
        std::string error;
        // A read that throws, a failed decode and an oversized picture all leave their reason in
        // error and end at the same log line.
        try {
            auto bytes = Resources::ReadBytes(desc.file);
            if (auto tex = Texture::Decode(bytes, &error)) {
                std::vector<std::uint8_t> rgba(static_cast<size_t>(tex->Width()) *
                                               static_cast<size_t>(tex->Height()) * 4u);
                for (int y = 0; y < tex->Height(); ++y)
                    for (int x = 0; x < tex->Width(); ++x) {
                        auto px = tex->GetPixel(x, y);
                        // Rows follow each other with four bytes per pixel: in a picture 8 wide,
                        // pixel (3, 2) starts at (2 * 8 + 3) * 4 = 76.
                        std::copy(
                            px.begin(), px.end(),
                            rgba.begin() + static_cast<std::ptrdiff_t>(
                                               (static_cast<size_t>(y) * static_cast<size_t>(tex->Width()) +
                                                static_cast<size_t>(x)) *
                                               4u));
                    }
                if (tex->Width() <= ARSceneDescription::kMaxImageSide &&
                    tex->Height() <= ARSceneDescription::kMaxImageSide) {
                    image_ = ARCpuImage(tex->Width(), tex->Height(), std::move(rgba));
                    return;
                }
                error = "the picture is larger than the limit";
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
        Log::Error("AR camera picture \"{}\" cannot be used ({}); a plain picture stands in", desc.file,
                   error);
    }
    std::vector<std::uint8_t> rgba(static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height) * 4u);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = desc.color.r;
        rgba[i + 1] = desc.color.g;
        rgba[i + 2] = desc.color.b;
        rgba[i + 3] = desc.color.a;
    }
    image_ = ARCpuImage(desc.width, desc.height, std::move(rgba));
}

bool SimulatedARProvider::TryAcquireCameraImage(ARCpuImage& out) {
    if (state_ != ARSessionState::SessionTracking) return false;
    // Built once and kept, so a bad file is logged once and not at each request. A picture given
    // through SetCameraImage is already there and is used instead.
    if (!image_) BuildCameraImage();
    out = *image_;
    return true;
}

std::optional<float> SimulatedARProvider::RaycastPeople(const Ray& ray) const {
    if (state_ != ARSessionState::SessionTracking) return std::nullopt;
    std::optional<float> best;
    for (const auto& person : scene_.people) {
        if (!VisibleAt(trackingFrame_, person.appearFrame, person.removeFrame)) continue;
        // Keeps the smallest entry distance, so with people at 3.5 and 2 along the ray the result
        // is 2, whatever their order in the scene.
        if (auto t = RayCylinder(ray, person.position, person.radius, person.height);
            t && (!best || *t < *best))
            best = t;
    }
    return best;
}

}  // namespace engine::ar
