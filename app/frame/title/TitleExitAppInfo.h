#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace mirova {

// The page shown when the service has ended: its button quits the app.
class TitleExitAppInfo : public engine::Component {
public:
    engine::Ref<engine::Button> exitButton;

    void VisitFields(engine::FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace mirova
