#pragma once

#include "app/ui/ViewWithCloseButton.h"

namespace engine {
class Text;
}

namespace mirova {

class PrivacyPolicyData;

// A close-button panel that shows one long text.
class HomeViewPrivacyPolicy : public ViewWithCloseButton {
public:
    engine::Ref<engine::Text> displayMessage;

    void Prepare(const PrivacyPolicyData& data);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
