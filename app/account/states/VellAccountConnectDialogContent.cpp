/*
 * Adds a description text to the picture that the base class handles.
 */
#include "app/account/states/VellAccountConnectDialogContent.h"

#include "engine/core/FieldVisitor.h"

namespace mirova {

std::optional<std::string> VellAccountConnectDialogContent::DescriptionText() const {
    auto* text = Description.Get();
    // Keeps a missing text apart from one that is present but empty.
    if (!text) return std::nullopt;
    return text->GetText();
}

void VellAccountConnectDialogContent::SetDescriptionText(std::string value) {
    if (auto* text = Description.Get()) text->SetText(std::move(value));
}

void VellAccountConnectDialogContent::VisitFields(engine::FieldVisitor& v) {
    // Without this call the base's Bg would not be visited.
    VellAccountDialogContentBase::VisitFields(v);
    v.Field("Description", Description);
}

}  // namespace mirova
