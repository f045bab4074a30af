#pragma once

#include "app/frame/title/PushStream.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// The takeover page (moving play data to this device); its button returns to the title screen.
class TitleTakeoverViewBehaviour : public engine::Component {
public:
    engine::Ref<engine::Button> mainButton;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;

    const engine::Subject<bool>& OnMainButtonChanged() { return pushMainButtonSubject.Get(); }
    void PushMainButton() { pushMainButtonSubject.Push(); }

private:
    PushStream pushMainButtonSubject;
};

}  // namespace mirova
