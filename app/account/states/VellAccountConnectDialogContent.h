#pragma once

#include <optional>
#include <string>

#include "app/account/states/VellAccountDialogContentBase.h"
#include "engine/ui/Text.h"

namespace mirova {

// The body of the link question: the picture and a description.
class VellAccountConnectDialogContent : public VellAccountDialogContentBase {
public:
    engine::Ref<engine::Text> Description;

    // The description's text; nullopt when there is no Description (a write is then skipped).
    std::optional<std::string> DescriptionText() const;
    void SetDescriptionText(std::string text);

    void VisitFields(engine::FieldVisitor& v) override;
};

// The body of the external account's explanation: the picture only.
class VellAccountDescDialogContent : public VellAccountDialogContentBase {};

}  // namespace mirova
