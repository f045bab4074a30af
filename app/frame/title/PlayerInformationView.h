#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace mirova {

// The version label of the title screen.
class PlayerInformationView : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void VisitFields(engine::FieldVisitor& v) override;
    void SetText(const std::string& value);
    std::string GetText() const;
};

}  // namespace mirova
