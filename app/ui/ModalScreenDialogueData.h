/*
 * Describes one showing of the modal dialogue. The two factories differ in the body: one passes a
 * template, the other a null template and a default text, and the dialogue picks its branch by
 * whether GetContentBody is null. The closing time is filtered by the buttons in its getter, so
 * the dialogue need not compare the two itself.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/ui/DialogueButtonData.h"
#include "app/ui/DialogueDataBase.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class GameObject;
}

namespace mirova {

// The modal dialogue's record: a body made from an object template (or the
// built-in text body), up to two buttons, an optional constructor called with
// the made body, and an automatic closing time in seconds (used only when
// there is no button).
class ModalScreenDialogueData : public DialogueDataBase {
public:
    using ContentConstructor = std::function<void(engine::GameObject*)>;

    // Accepts any mix of body, buttons and time without checking it. Everything but the time is
    // taken by value and moved into the record.
    ModalScreenDialogueData(std::string TitleText, engine::Ref<engine::Template> ContentBody,
                            std::string DefaultText, std::optional<DialogueButtonData> ButtonData1,
                            std::optional<DialogueButtonData> ButtonData2,
                            ContentConstructor contentConstructor, float autoCloseTime)
        : DialogueDataBase(std::move(TitleText)),
          contentBody(std::move(ContentBody)),
          defaultText(std::move(DefaultText)),
          contentConstructor(std::move(contentConstructor)),
          buttonData1(std::move(ButtonData1)),
          buttonData2(std::move(ButtonData2)),
          autoCloseTime(autoCloseTime) {}

    // With both buttons left out, the default makes the dialogue close after 3 seconds. Pass 0 to
    // keep it open until something else hides it.
    static ModalScreenDialogueData InstanceForGeneralTemplateDialogueData(
        std::string TitleText, engine::Ref<engine::Template> body,
        std::optional<DialogueButtonData> ButtonData1 = std::nullopt,
        std::optional<DialogueButtonData> ButtonData2 = std::nullopt,
        ContentConstructor contentConstructor = {}, float autoCloseTime = 3.0f) {
        return ModalScreenDialogueData(std::move(TitleText), std::move(body), "", std::move(ButtonData1),
                                       std::move(ButtonData2), std::move(contentConstructor), autoCloseTime);
    }
    // If a constructor is given as well, it receives the built-in text object and DefaultText is
    // not written by the dialogue, so the constructor has to set the wording.
    static ModalScreenDialogueData InstanceForGeneralTextDialogueData(
        std::string TitleText, std::string DefaultText,
        std::optional<DialogueButtonData> ButtonData1 = std::nullopt,
        std::optional<DialogueButtonData> ButtonData2 = std::nullopt,
        ContentConstructor contentConstructor = {}, float autoCloseTime = 3.0f) {
        return ModalScreenDialogueData(std::move(TitleText), nullptr, std::move(DefaultText),
                                       std::move(ButtonData1), std::move(ButtonData2),
                                       std::move(contentConstructor), autoCloseTime);
    }

    // The closing time when neither button is present, else -1.
    float GetAutoCloseTime() const { return (HasButtonData1() || HasButtonData2()) ? -1.0f : autoCloseTime; }
    // Fixed for every modal record; there is no field or parameter behind it.
    engine::TextAnchor GetTextAlignment() const { return engine::TextAnchor::MiddleCenter; }
    const std::string& GetDefaultText() const { return defaultText; }
    // Null for a record made by the text factory, so test it before use.
    engine::Template* GetContentBody() const { return contentBody.Get(); }
    // May be empty, and calling an empty std::function throws std::bad_function_call; test it
    // first, as Show does.
    const ContentConstructor& GetContentConstructor() const { return contentConstructor; }
    const std::optional<DialogueButtonData>& GetDialogueButton1() const { return buttonData1; }
    const std::optional<DialogueButtonData>& GetDialogueButton2() const { return buttonData2; }
    bool HasButtonData1() const { return buttonData1.has_value(); }
    bool HasButtonData2() const { return buttonData2.has_value(); }

private:
    engine::Ref<engine::Template> contentBody;
    std::string defaultText;
    // Copying the record copies this callable too, so whatever it captures by reference must
    // outlive every copy.
    ContentConstructor contentConstructor;
    std::optional<DialogueButtonData> buttonData1;
    std::optional<DialogueButtonData> buttonData2;
    // The time as given, kept even when there are buttons. Read it through GetAutoCloseTime: 3
    // with one button present comes out as -1.
    float autoCloseTime;
};

}  // namespace mirova
