/*
 * Passes text to and from a label reference that may be empty: writing then does nothing, and
 * reading gives an empty string.
 */
#include "app/frame/title/PlayerInformationView.h"

#include "engine/core/FieldVisitor.h"

namespace mirova {

void PlayerInformationView::VisitFields(engine::FieldVisitor& v) {
    v.Field("text", text);
}

void PlayerInformationView::SetText(const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

std::string PlayerInformationView::GetText() const {
    auto* t = text.Get();
    return t ? t->GetText() : std::string();
}

}  // namespace mirova
