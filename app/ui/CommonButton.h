#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace mirova {

// A plain labelled button made from the template "Common/UI/CommonButton".
class CommonButton : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/CommonButton";

    engine::Ref<engine::Text> text;

    // A new button under `parentObject`, keeping the template's world
    // placement; nullptr (with an error) when the template is missing.
    static CommonButton* Instantiate(engine::GameObject* parentObject);
    void SetText(const std::string& label);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
