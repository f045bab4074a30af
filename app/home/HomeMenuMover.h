#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// Slides a drawer panel in and out along y, keeping its x: in to anchored y 0,
// out to minus the height of `drawerMenuTransform`. Used by the home, camera
// and AR canvases. A new slide replaces one under way; a panel deactivated
// mid-slide ends up where the slide was going. The scene binds the slides to
// UI-navigation events by name.
class HomeMenuMover : public engine::Component {
public:
    static constexpr float MOVE_DURATION = 0.5f;
    enum class Ease { OutQuart };
    static constexpr Ease MOVE_EASE = Ease::OutQuart;

    // Its height is the slide distance (set in the scene).
    engine::Ref<engine::RectTransform> drawerMenuTransform;
    // UI-navigation events that slide the drawer in and out (set in the scene).
    std::vector<std::string> moveInEvents;
    std::vector<std::string> moveOutEvents;

    // The hidden position, at once.
    void SetDefaultPosition();
    void MoveInDrawerMenu();
    void MoveOutDrawerMenu();

    // The panel's own rectangle, looked up on first use.
    engine::RectTransform* MyRectTransform();
    bool IsMoving() const { return moving_; }

    static float Evaluate(Ease ease, float t);

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float HiddenY() const;
    void MoveTo(float y);
    void SetY(float y);

    engine::Ref<engine::RectTransform> myRectTransform;
    bool moving_ = false;
    float fromY_ = 0;
    float toY_ = 0;
    float elapsed_ = 0;
};

}  // namespace mirova
