#pragma once

#include <optional>

#include "app/shooting/CameraDrawerMenuType.h"
#include "app/shooting/CameraViewDrawerTab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace mirova {

// The drawer's row of five tabs. A press of a tab comes out of
// OnDrawerTabButtonChanged as that tab's value, once the stream has been
// read. The tabs' looks are set by the scene's states, not by the press.
class CameraViewDrawerTabs : public engine::Component {
public:
    engine::Ref<CameraViewDrawerTab> faceTab;
    engine::Ref<CameraViewDrawerTab> poseTab;
    engine::Ref<CameraViewDrawerTab> motionTab;
    engine::Ref<CameraViewDrawerTab> specialTab;
    engine::Ref<CameraViewDrawerTab> backGroundTab;

    const engine::Subject<CameraDrawerMenuType>& OnDrawerTabButtonChanged();

    void SwitchToFace() { SwitchTo(faceTab.Get()); }
    void SwitchToPose() { SwitchTo(poseTab.Get()); }
    void SwitchToMotion() { SwitchTo(motionTab.Get()); }
    void SwitchToSpecial() { SwitchTo(specialTab.Get()); }
    void SwitchToBackGround() { SwitchTo(backGroundTab.Get()); }
    void ToBackGroundTabCanNotSelect();

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

private:
    void SwitchTo(CameraViewDrawerTab* selected);
    void Subscribe(CameraViewDrawerTab* tab, ECameraDrawerMenuType type);

    std::optional<engine::Subject<CameraDrawerMenuType>> pushDrawerTabButtonSubject;
};

}  // namespace mirova
