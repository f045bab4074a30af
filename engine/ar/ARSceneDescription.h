#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/ar/ARLightEstimation.h"
#include "engine/ar/PlaneAlignment.h"

namespace engine::ar {

// A scene file the simulated AR service cannot use.
class ARSceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the simulated AR service shows: whether the device supports AR, how
// long the session takes to start, the camera's path, the planes it detects
// and when, the people in the room, the light and the camera picture. Frames
// are counted from the first frame in which the session tracks.
// The file layout is described in docs/formats/ar-scene.md.
struct ARSceneDescription {
    // Limits that keep a hostile or broken file from costing memory or time.
    static constexpr std::size_t kMaxPlanes = 64;
    static constexpr std::size_t kMaxBoundaryPoints = 256;
    static constexpr std::size_t kMaxKeys = 4096;
    static constexpr std::size_t kMaxPeople = 32;
    static constexpr std::size_t kMaxPointClouds = 16;
    static constexpr std::size_t kMaxPoints = 4096;
    static constexpr int kMaxImageSide = 4096;
    static constexpr std::int64_t kMaxFrame = 100'000'000;
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    struct CameraKey {
        std::int64_t frame = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    struct PlaneShape {
        std::int64_t frame = 0;           // from this frame on
        glm::vec3 position{0.0f};         // the plane's centre, world space
        glm::quat rotation{1, 0, 0, 0};   // the plane's local +y is its normal
        std::vector<glm::vec2> boundary;  // outline in the plane's own x/z, in either winding
    };
    struct Plane {
        std::uint64_t id = 0;
        std::int64_t appearFrame = 0;
        std::optional<std::int64_t> removeFrame;
        std::optional<PlaneAlignment> alignment;  // else from the normal
        std::vector<PlaneShape> shapes;           // the first at appearFrame, then changes in frame order
    };
    struct Person {
        glm::vec3 position{0.0f};  // where the feet stand
        float radius = 0.25f;
        float height = 1.7f;
        std::int64_t appearFrame = 0;
        std::optional<std::int64_t> removeFrame;
    };
    struct PointCloud {
        std::uint64_t id = 0;
        std::int64_t appearFrame = 0;
        std::optional<std::int64_t> removeFrame;
        std::vector<glm::vec3> positions;
    };
    struct LightStep {
        std::int64_t frame = 0;
        ARLightEstimation estimate;
    };
    struct CameraImage {
        int width = 640;
        int height = 480;
        glm::u8vec4 color{128, 128, 128, 255};
        std::string file;  // a PNG or JPEG resource path; its size wins over width/height
    };

    bool supported = true;
    bool needsInstall = false;
    bool humanSegmentation = true;
    int checkingFrames = 1;
    int installingFrames = 30;
    int initializingFrames = 2;
    bool cameraLoop = false;
    std::vector<CameraKey> camera;
    std::vector<Plane> planes;
    std::vector<Person> people;
    std::vector<PointCloud> pointClouds;
    std::vector<LightStep> light;
    CameraImage cameraImage;

    // Reads a scene; throws ARSceneError naming `context` and the bad key.
    static ARSceneDescription FromJson(const nlohmann::json& j, std::string_view context = "AR scene");
    static ARSceneDescription Parse(std::string_view text, std::string_view context = "AR scene");
    // A file of the content by resource path ("ar/SimulatedRoom", ".json" added
    // when missing); the path is confined to the content roots.
    static ARSceneDescription LoadResource(std::string_view path);
    static ARSceneDescription LoadFile(const std::filesystem::path& file);
};

}  // namespace engine::ar
