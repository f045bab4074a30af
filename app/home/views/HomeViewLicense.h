#pragma once

#include "app/ui/ViewWithCloseButton.h"

namespace engine {
class Text;
}

namespace mirova {

class LicenseData;

// A close-button panel that shows one long text.
class HomeViewLicense : public ViewWithCloseButton {
public:
    engine::Ref<engine::Text> displayMessage;

    void Prepare(const LicenseData& data);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
