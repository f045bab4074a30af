/*
 * Holds one showing of the scrolling general dialogue. The factories fix the number of buttons,
 * passing an empty second slot for the one-button form, and the dialogue hands both slots to the
 * same button maker. The text and its alignment are set together, so a reused panel does not keep
 * the previous record's alignment.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/ui/DialogueButtonData.h"
#include "app/ui/DialogueDataBase.h"
#include "engine/ui/TextAnchor.h"

namespace mirova {

// The scrolling general dialogue's record: title, a long text with its
// alignment, and one or two buttons.
class ScrollGeneralDialogueData : public DialogueDataBase {
public:
    // Serves only as the factories' default argument; a direct constructor call has to name an
    // alignment.
    static constexpr engine::TextAnchor DEFAULT_ALIGNMENT = engine::TextAnchor::UpperCenter;

    // Both buttons are optional here and nothing checks that one is present; only the factories
    // guarantee it.
    ScrollGeneralDialogueData(std::string TitleText, std::string MainText,
                              std::optional<DialogueButtonData> ButtonData1,
                              std::optional<DialogueButtonData> ButtonData2, engine::TextAnchor textAlignment)
        : DialogueDataBase(std::move(TitleText)),
          mainText(std::move(MainText)),
          textAlignment(textAlignment),
          buttonData1(std::move(ButtonData1)),
          buttonData2(std::move(ButtonData2)) {}

    // The button is a plain value, not an optional, so a caller cannot leave it out.
    static ScrollGeneralDialogueData InstanceForGeneralOneButtonDialogueData(
        std::string TitleText, std::string MainText, DialogueButtonData ButtonData1,
        engine::TextAnchor textAlignment = DEFAULT_ALIGNMENT) {
        return ScrollGeneralDialogueData(std::move(TitleText), std::move(MainText), std::move(ButtonData1),
                                         std::nullopt, textAlignment);
    }
    static ScrollGeneralDialogueData InstanceForGeneralTwoButtonDialogueData(
        std::string TitleText, std::string MainText, DialogueButtonData ButtonData1,
        DialogueButtonData ButtonData2, engine::TextAnchor textAlignment = DEFAULT_ALIGNMENT) {
        return ScrollGeneralDialogueData(std::move(TitleText), std::move(MainText), std::move(ButtonData1),
                                         std::move(ButtonData2), textAlignment);
    }

    const std::string& GetMainText() const { return mainText; }
    engine::TextAnchor GetTextAlignment() const { return textAlignment; }
    // Returns a reference into the record, so do not keep it after the record is gone. Show makes
    // this button before the second one, in the same container.
    const std::optional<DialogueButtonData>& GetDialogueButton1() const { return buttonData1; }
    const std::optional<DialogueButtonData>& GetDialogueButton2() const { return buttonData2; }
    bool HasButtonData1() const { return buttonData1.has_value(); }
    bool HasButtonData2() const { return buttonData2.has_value(); }

private:
    std::string mainText;
    engine::TextAnchor textAlignment;
    std::optional<DialogueButtonData> buttonData1;
    std::optional<DialogueButtonData> buttonData2;
};

}  // namespace mirova
