#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/ARSystem.h"
#include "engine/core/Component.h"
#include "engine/ui/EnumField.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace engine::ar {

// How finely people (or planes) are measured: a fraction of the screen's size.
enum class OcclusionMode { Disabled = 0, Fastest = 1, Medium = 2, Best = 3 };

// What hides the character in the AR picture, on the AR camera's object:
// people in front of the camera (human segmentation, while the component is
// enabled and the device can tell people apart) and, when `planeOcclusion`
// is on, the detected planes. Each tracked frame it measures, through the
// camera of its object, one value per texel:
//  - human stencil: RGBA (255, 255, 255, 255) where a person is, else 0;
//  - human depth and plane depth: the distance in front of the camera along
//    its view axis in millimetres, as a 16-bit number (R high byte, G low
//    byte), B 0, A 255 where something is, all 0 elsewhere.
// Rows run from the top of the screen down, as in every texture. Textures
// are kept and written in place; they are made again only when their size
// changes. Disabled, not tracking, or on a device without segmentation, the
// human textures are nullptr.
class AROcclusionManager : public Component, public ARFrameListener {
public:
    AROcclusionManager();
    ~AROcclusionManager() override;

    OcclusionMode requestedHumanStencilMode = OcclusionMode::Fastest;
    OcclusionMode requestedHumanDepthMode = OcclusionMode::Fastest;
    bool planeOcclusion = false;
    OcclusionMode planeDepthMode = OcclusionMode::Fastest;
    // How the human textures lie: this manager measures them in screen
    // orientation (see above); a phone's AR service gives them in its camera
    // sensor's orientation, which consumers then turn by the device's
    // orientation.
    bool humanTexturesInSensorOrientation = false;

    // Enabled, tracking and the device segments people.
    bool SubsystemRunning() const;
    Texture* HumanStencilTexture() const;
    Texture* HumanDepthTexture() const;
    Texture* PlaneDepthTexture() const;
    bool PlaneOcclusionEnabled() const { return planeOcclusion; }
    void SetPlaneOcclusionEnabled(bool on) { planeOcclusion = on; }

    // The measured values behind the textures, row by row from the top
    // (metres; 0 where nothing is), and their size.
    const std::vector<float>& HumanDepthMetres() const { return humanDepth_; }
    const std::vector<float>& PlaneDepthMetres() const { return planeDepth_; }
    glm::ivec2 HumanSegmentationSize() const { return humanSize_; }
    glm::ivec2 PlaneDepthSize() const { return planeSize_; }

    // The size a mode measures at on a screen of that many pixels (0 when disabled).
    static glm::ivec2 SizeFor(OcclusionMode mode, glm::ivec2 screen);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void OnARFrame(ARProvider& provider) override;

private:
    bool running_ = false;
    glm::ivec2 humanSize_{0};
    glm::ivec2 planeSize_{0};
    std::vector<float> humanDepth_;
    std::vector<float> planeDepth_;
    std::unique_ptr<Texture> humanStencil_;
    std::unique_ptr<Texture> humanDepthTexture_;
    std::unique_ptr<Texture> planeDepthTexture_;
};

}  // namespace engine::ar

MIROVA_NAMED_ENUM_FIELD(engine::ar::OcclusionMode, "Disabled", "Fastest", "Medium", "Best");
