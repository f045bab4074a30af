#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

namespace engine {
class Transform;
namespace ar {
class ARPlaneManager;
class ARPointCloudManager;
class ARSession;
}  // namespace ar
}  // namespace engine

namespace mirova {

// Follows plane detection in the AR scene: enabling it starts a fresh
// session; the first plane found moves it to Found; placing the character
// (AddCharacter) hides the planes detected so far.
class ARController : public engine::Component {
public:
    enum class State { Finding = 0, Found = 1, Completed = 2 };

    engine::Ref<engine::Transform> m_HitTransform;
    engine::Ref<engine::ar::ARPlaneManager> m_ARPlaneManager;
    engine::Ref<engine::ar::ARPointCloudManager> m_ARPointCloudManager;
    engine::Ref<engine::ar::ARSession> arSession;

    State CurrentState() const { return m_State; }
    void SetCurrentState(State state) { m_State = state; }

    // Activates or deactivates its own object.
    void SetActive(bool active);
    // A fresh session: planes forgotten, state Finding, the hit transform at scale 1.
    void ResetSession();
    // The character stands: state Completed, and every object tagged "ARKitPlane"
    // stops drawing (the first renderer on it or below it is disabled).
    void AddCharacter();

    static constexpr const char* PLANE_TAG = "ARKitPlane";

    void VisitFields(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    State m_State = State::Finding;
    engine::Disposable planesChanged_;
};

}  // namespace mirova
