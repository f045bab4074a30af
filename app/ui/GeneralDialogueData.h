/*
 * Holds the content of one general dialogue, with each button as an optional value. The factories
 * take their buttons as plain data, so a record made by them has those slots filled, while the
 * constructor also accepts an absent first button. There are no setters; a panel reads the record
 * through the const getters.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/ui/DialogueButtonData.h"
#include "app/ui/DialogueDataBase.h"

namespace mirova {

// The general dialogue's record: title, text and one or two buttons (an
// absent datum means no such button).
class GeneralDialogueData : public DialogueDataBase {
public:
    // The arguments are taken by value and moved into place, so temporaries are not copied.
    // Leaving out the last one gives an empty second slot, which the one-button factory relies on.
    GeneralDialogueData(std::string TitleText, std::string MainText,
                        std::optional<DialogueButtonData> ButtonData1,
                        std::optional<DialogueButtonData> ButtonData2 = std::nullopt)
        : DialogueDataBase(std::move(TitleText)),
          mainText(std::move(MainText)),
          buttonData1(std::move(ButtonData1)),
          buttonData2(std::move(ButtonData2)) {}

    static GeneralDialogueData InstanceForGeneralOneButtonDialogueData(std::string TitleText,
                                                                       std::string MainText,
                                                                       DialogueButtonData ButtonData1) {
        return GeneralDialogueData(std::move(TitleText), std::move(MainText), std::move(ButtonData1));
    }
    // The order is kept: ButtonData1 fills the first slot and ButtonData2 the second.
    static GeneralDialogueData InstanceForGeneralTwoButtonDialogueData(std::string TitleText,
                                                                       std::string MainText,
                                                                       DialogueButtonData ButtonData1,
                                                                       DialogueButtonData ButtonData2) {
        return GeneralDialogueData(std::move(TitleText), std::move(MainText), std::move(ButtonData1),
                                   std::move(ButtonData2));
    }

    const std::string& GetMainText() const { return mainText; }
    // Returns the optional itself, so test it before dereferencing. The reference is valid only
    // while the record lives.
    const std::optional<DialogueButtonData>& GetDialogueButton1() const { return buttonData1; }
    const std::optional<DialogueButtonData>& GetDialogueButton2() const { return buttonData2; }
    bool HasButtonData1() const { return buttonData1.has_value(); }
    bool HasButtonData2() const { return buttonData2.has_value(); }

private:
    std::string mainText;
    std::optional<DialogueButtonData> buttonData1;
    std::optional<DialogueButtonData> buttonData2;
};

}  // namespace mirova
