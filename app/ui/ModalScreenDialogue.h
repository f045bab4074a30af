#pragma once

#include <memory>

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueBase.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// The modal dialogue: a title over a body made from an object template (or
// the built-in text body), with none, one or two buttons. Without buttons it
// can close itself after a time. OnCloseSubject publishes true every time
// the shown dialogue is hidden.
class ModalScreenDialogue : public DialogueBase<ModalScreenDialogueData> {
public:
    engine::Ref<engine::Transform> buttonParent;
    engine::Ref<engine::Transform> contentArea;
    engine::Ref<engine::GameObject> defaultTextContent;
    engine::Ref<engine::GameObject> contentBody;
    engine::Ref<DialogButtonBase> dialogueButton1;
    engine::Ref<DialogButtonBase> dialogueButton2;

    void Show(const ModalScreenDialogueData& data) override;
    void Hide() override;

    DialogButtonBase* GetDialogButton1() const { return dialogueButton1.Get(); }
    DialogButtonBase* GetDialogButton2() const { return dialogueButton2.Get(); }
    engine::GameObject* ContentBody() const { return contentBody.Get(); }
    const engine::Subject<bool>& OnCloseSubject() const { return _onCloseSubject; }
    // Whether an automatic close is pending.
    bool HasPendingAutoClose() const { return _disposable != nullptr; }

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    static engine::Task<void> CloseAfter(engine::Ref<ModalScreenDialogue> dialogue, double seconds,
                                         engine::CancellationToken token);
    void CancelAutoClose();

    engine::Subject<bool> _onCloseSubject;
    // The pending automatic close, released by the next Show and when the panel goes.
    std::unique_ptr<engine::CancellationTokenSource> _disposable;
};

}  // namespace mirova
