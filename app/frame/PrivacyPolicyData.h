#pragma once

#include <string>
#include <utility>

namespace mirova {

// A label of the home menu's legal entries.
class PrivacyPolicyData {
public:
    explicit PrivacyPolicyData(std::string displayMessage) : displayMessage(std::move(displayMessage)) {}
    const std::string& GetDisplayMessage() const { return displayMessage; }

private:
    std::string displayMessage;
};

}  // namespace mirova
