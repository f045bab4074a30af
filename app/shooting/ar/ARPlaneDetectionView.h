#pragma once

#include <optional>

#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/ar/ARAnchorPanel.h"
#include "engine/rx/Subject.h"

namespace mirova {

// The plane-detection panel's behaviour: the start button's press stream and
// its anchor panel. A scene may carry it as the AR canvas's panel itself;
// for a panel that only carries the plain ARPlaneDetection, For() puts one on
// the same object, wired to the anchor panel (or the first button) below it.
class ARPlaneDetectionView : public ARPlaneDetection {
public:
    engine::Ref<ARAnchorPanel> arAnchorPanel;

    // Made when the component starts; a press before that is dropped.
    const engine::Subject<bool>* OnStartARButtonChanged() const {
        return pushStartARButtonSubject ? &*pushStartARButtonSubject : nullptr;
    }
    void PushStartARButton();
    ARAnchorPanel* GetARAnchorPanel() const { return arAnchorPanel.Get(); }

    // The view of a canvas's plane-detection panel (nullptr for none).
    static ARPlaneDetectionView* For(ARPlaneDetection* panel);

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
