#pragma once

#include <optional>

#include "app/ui/DialogButtonBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace mirova {

// Base of the panels with a close button: each close press comes out of
// OnCloseButtonChanged (made on first read) as true.
class ViewWithCloseButton : public engine::Component {
public:
    engine::Ref<DialogButtonBase> closeButton;

    const engine::Subject<bool>& OnCloseButtonChanged();
    // Emits true when the stream has been made; may be bound to any control.
    void PushCloseButton();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::optional<engine::Subject<bool>> pushCloseButtonSubject;
};

}  // namespace mirova
