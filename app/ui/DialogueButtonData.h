/*
 * Pairs a button's kind with its label as a plain value that dialogue records can copy. The
 * factories fix the kind and take only the label, which is stored unchecked, even when empty.
 */
#pragma once

#include <string>
#include <utility>

#include "app/ui/DialogButtonType.h"

namespace mirova {

// One button of a dialogue: its kind and its label.
class DialogueButtonData {
public:
    DialogueButtonData(DialogButtonType dialogButtonType, std::string buttonName)
        : dialogButtonType(dialogButtonType), buttonName(std::move(buttonName)) {}

    static DialogueButtonData InstanceForGeneralDialogueButton(std::string buttonText) {
        return DialogueButtonData(DialogButtonType::InstanceForGeneral(), std::move(buttonText));
    }
    static DialogueButtonData InstanceForPrimaryDialogueButton(std::string buttonText) {
        return DialogueButtonData(DialogButtonType::InstanceForPrimary(), std::move(buttonText));
    }

    const DialogButtonType& GetDialogButtonType() const { return dialogButtonType; }
    const std::string& GetButtonName() const { return buttonName; }

    // Both fields must match: a general and a primary button that are both labelled "OK" are not
    // equal.
    friend bool operator==(const DialogueButtonData&, const DialogueButtonData&) = default;

private:
    DialogButtonType dialogButtonType;
    std::string buttonName;
};

}  // namespace mirova
