#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace mirova {

// Moves its own object (the root that carries the home character) between the
// home panel's place and the characters panel's place. Both places come from
// the home canvas's markers, seen through the home display camera; they are
// worked out once, when the first character arrives.
class HomeCharacterVrmCameraMover : public engine::Component {
public:
    static constexpr float DEFAULT_POSITION_Z = 2.5f;
    static constexpr float CAMERA_VIEW_POSITION_Z = 5.0f;
    static constexpr float MOVE_DURATION = 1.0f;

    // The home display camera; when the scene leaves it empty, the app's main camera (the one
    // that draws the home scene) is used.
    engine::Ref<engine::Camera> camera;

    // The first call works out both places and goes to the default one at
    // once; later calls (a new character or costume) go to the character-view place.
    glm::vec3 PrepareVrmPositionToCharacterHeadPosition();
    glm::vec3 MakeDefaultPosition();
    glm::vec3 MakeCharacterViewPosition();
    // The point on the marker's plane that the camera, moved to `depth`, sees
    // where the marker is on the screen; zero when the camera's ray misses it.
    glm::vec3 GetWorldPositionFromRectPosition(const engine::RectTransform& rect, float depth);
    // Glide there in MOVE_DURATION seconds (ease out).
    void MoveToDefaultPosition();
    // The character-view place, lowered by the shown character's head height
    // above its feet.
    void MoveToCharacterViewPosition();

    bool IsInitialized() const { return initialized; }
    const glm::vec3& GetDefaultPosition() const { return defaultPosition; }
    const glm::vec3& GetCameraViewPosition() const { return cameraViewPosition; }
    bool IsMoving() const { return moving_; }

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    engine::Camera* GetMoverCamera() const;

private:
    void MoveTo(const glm::vec3& target);

    bool initialized = false;
    glm::vec3 defaultPosition{0};
    glm::vec3 cameraViewPosition{0};
    bool moving_ = false;
    float elapsed_ = 0;
    glm::vec3 from_{0};
    glm::vec3 to_{0};
};

}  // namespace mirova
