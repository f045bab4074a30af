/*
 * Holds what one showing of the information dialogue needs, as a value read through const getters.
 * Callers normally build it through a factory: one takes a title, a text and a button from the
 * caller, the other copies them from a help row and supplies its own button. The resource flag
 * travels with the picture string, because the string alone does not tell which way to load it.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/ui/DialogueButtonData.h"
#include "app/ui/DialogueDataBase.h"
#include "engine/ui/TextAnchor.h"

namespace mirova {

// The information dialogue's record: a long text, an optional picture (a
// resource path or a download URL; empty for none) and one button.
class InformationScrollDialogueData : public DialogueDataBase {
public:
    static constexpr engine::TextAnchor DEFAULT_ALIGNMENT = engine::TextAnchor::UpperCenter;

    // Strings and button arrive by value and are moved on. Most parameters share a field's name;
    // inside the initialisers the name means the parameter, so the move empties the argument and
    // not the field.
    InformationScrollDialogueData(std::string titleText, std::string informationText,
                                  std::string informationImageUrl,
                                  std::optional<DialogueButtonData> ButtonData,
                                  engine::TextAnchor textAlignment, bool isImageResource)
        : DialogueDataBase(std::move(titleText)),
          informationText(std::move(informationText)),
          informationImageUrl(std::move(informationImageUrl)),
          buttonData(std::move(ButtonData)),
          textAlignment(textAlignment),
          isImageResource(isImageResource) {}

    static InformationScrollDialogueData InstanceForGeneralOneButtonDialogueData(
        std::string TitleText, std::string MainText, DialogueButtonData ButtonData1,
        engine::TextAnchor textAlignment = DEFAULT_ALIGNMENT) {
        return InformationScrollDialogueData(std::move(TitleText), std::move(MainText), "",
                                             std::move(ButtonData1), textAlignment, false);
    }

    // A help row (name, detailText, detailImageUrl as a resource path) with
    // one "閉じる" button and the text aligned top-left.
    template <class HelpRow>
    static InformationScrollDialogueData InstanceByHelp(const HelpRow& data) {
        // The row is const, so its strings are copied and it need not outlive the record. Any row
        // type fits if it has these three members in a form that converts to std::string.
        return InformationScrollDialogueData(data.name, data.detailText, data.detailImageUrl,
                                             DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"),
                                             engine::TextAnchor::UpperLeft, true);
    }

    const std::string& GetInformationText() const { return informationText; }
    const std::string& GetInformationImageUrl() const { return informationImageUrl; }
    bool HasButtonData() const { return buttonData.has_value(); }
    // The reference points into this record and lasts only as long as it does. Check HasButtonData
    // before reading the value.
    const std::optional<DialogueButtonData>& GetDialogueButton() const { return buttonData; }
    engine::TextAnchor GetTextAlignment() const { return textAlignment; }
    bool IsImageResource() const { return isImageResource; }

private:
    std::string informationText;
    std::string informationImageUrl;
    std::optional<DialogueButtonData> buttonData;
    engine::TextAnchor textAlignment;
    bool isImageResource;
};

}  // namespace mirova
