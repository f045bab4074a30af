/*
 * Builds labelled buttons from a shared template and sets their text.
 */
#include "app/ui/CommonButton.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace mirova {

CommonButton* CommonButton::Instantiate(engine::GameObject* parentObject) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the button template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl);
    // Passing true keeps the world placement when the parent changes; without a parent the button
    // stays where it was instantiated.
    if (parentObject) go->GetTransform()->SetParent(parentObject->GetTransform(), true);
    return go->GetComponent<CommonButton>();
}

void CommonButton::SetText(const std::string& label) {
    // A button with no text assigned ignores the label.
    if (text) text->SetText(label);
}

void CommonButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("text", text);
}

}  // namespace mirova
