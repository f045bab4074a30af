#pragma once

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueBase.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// The information dialogue: title, an optional picture and a long scrolling
// text (legal texts, help rows) with one button. The text box grows to the
// text's height and the view starts at the top.
class InformationScrollDialogue : public DialogueBase<InformationScrollDialogueData> {
public:
    engine::Ref<engine::Transform> buttonParent;
    engine::Ref<engine::Text> dialogueMainText;
    engine::Ref<engine::Image> dialogueMainImage;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<DialogButtonBase> dialogueButton;

    void Show(const InformationScrollDialogueData& data) override;
    void Hide() override;

    DialogButtonBase* GetDialogButton() const { return dialogueButton.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void PrepareByResource(const InformationScrollDialogueData& data);
    void PrepareByTextureLoader(const InformationScrollDialogueData& data);
    // Sizes the picture to the scroll view's width, keeping its proportions.
    void FitImage(int textureWidth, int textureHeight);
    float ScrollViewWidth() const;

    // Which showing a picture download belongs to; a later showing drops it.
    int showing_ = 0;
};

}  // namespace mirova
