#pragma once

#include <optional>

#include "app/shooting/ARAnchorPanel.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace mirova {

// The AR scene's plane-detection panel: the start button's press stream and
// the anchor panel that makes the button usable only over a plane.
class ARPlaneDetection : public engine::Component {
public:
    engine::Ref<ARAnchorPanel> arAnchorPanel;

    // Made when the component starts; a press before that is dropped.
    const engine::Subject<bool>* OnStartARButtonChanged() const {
        return pushStartARButtonSubject ? &*pushStartARButtonSubject : nullptr;
    }
    void PushStartARButton();
    ARAnchorPanel* GetARAnchorPanel() const { return arAnchorPanel.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindStartButton();

    std::optional<engine::Subject<bool>> pushStartARButtonSubject;
    bool bound_ = false;
};

}  // namespace mirova
