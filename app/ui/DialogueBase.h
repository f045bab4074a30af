#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace mirova {

// Base of the dialogue panels: the title's text element, and Show and Hide,
// which each panel supplies.
template <class TData>
class DialogueBase : public engine::Component {
public:
    engine::Ref<engine::Text> dialogueTitleText;

    virtual void Show(const TData&) {}
    virtual void Hide() {}

    void VisitFields(engine::FieldVisitor& v) override { v.Field("dialogueTitleText", dialogueTitleText); }
};

}  // namespace mirova
