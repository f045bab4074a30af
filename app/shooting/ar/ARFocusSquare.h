#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "app/shooting/ar/DeviceOrientation.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace engine {
class Camera;
class GameObject;
namespace ar {
class ARRaycastManager;
}
}  // namespace engine

namespace mirova {

// The focus mark of the AR scene. Each frame it casts a ray from the aiming
// point (the screen's centre, or a custom point) against the detected planes:
// on a hit the selecting point stands there (state Found), otherwise the
// finding square floats in front of the camera (state Finding). The state is
// written, and its stream raised, on every frame.
class ARFocusSquare : public engine::Component {
public:
    enum class State { Finding = 0, Found = 1 };

    engine::Ref<engine::GameObject> m_FindingSquare;
    engine::Ref<engine::GameObject> m_SelectingPoint;
    engine::Ref<engine::ar::ARRaycastManager> m_ARRaycastManager;
    engine::Ref<engine::Camera> arCamera;
    bool isCustom = false;
    float findingSquareDist = 0.5f;
    bool trackingInitialized = false;

    // Made on first read.
    const engine::Subject<bool>& OnFindingPlaneChanged();
    const engine::Subject<bool>& OnFoundPlaneChanged();

    State CurrentState() const { return m_State; }
    void SetCurrentState(State state);

    // Recomputes the aiming point, starts in Finding, marks tracking as initialised.
    void Initialize();
    void SetActive(bool flag);
    // Aims at the screen point (pos.x, pos.y) at depth findingSquareDist.
    void SetCustomCenterPosition(const glm::vec3& pos);
    // The world position of the selecting point.
    glm::vec3 GetARAnchorPosition() const;

    const glm::vec3& Center() const { return center; }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCenter();

    std::optional<engine::Subject<bool>> findPlaneSubject;
    std::optional<engine::Subject<bool>> foundPlaneSubject;
    State m_State = State::Finding;
    glm::vec3 center{0.0f};
    DeviceOrientation _deviceOrientation = DeviceOrientation::Unknown;
    glm::vec3 customCenterPosition{0.0f};
};

}  // namespace mirova
