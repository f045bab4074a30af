/*
 * Copies an automatic message's display text into the popup's label, and does nothing when no
 * label is set.
 */
#include "app/frame/AutoMessagePopup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

void AutoMessagePopup::SetAutoMessage(const IAutoMessage& autoMessage) {
    if (auto* label = text.Get()) label->SetText(autoMessage.GetDisplayMessage());
}

void AutoMessagePopup::VisitFields(engine::FieldVisitor& v) {
    v.Field("text", text);
}

}  // namespace mirova
