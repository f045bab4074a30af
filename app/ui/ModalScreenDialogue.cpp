/*
 * Shows one record at a time. Show first clears the previous timer, body and buttons, then builds
 * the new ones and activates the object last. The closure given to the buttons and the automatic
 * close both lead to Hide, which publishes the close and then deactivates the object. Both hold a
 * Ref and check it, since the dialogue may be gone by the time they run.
 */
#include "app/ui/ModalScreenDialogue.h"

#include "app/ui/DialogueButtonSlots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"

namespace mirova {

engine::Task<void> ModalScreenDialogue::CloseAfter(engine::Ref<ModalScreenDialogue> dialogue, double seconds,
                                                   engine::CancellationToken token) {
    co_await engine::DelaySeconds(seconds, engine::TimeKind::Scaled, token);
    if (auto* d = dialogue.Get()) {
        // Released before Hide, so subscribers to the close already see HasPendingAutoClose answer
        // false.
        d->_disposable.reset();
        d->Hide();
    }
}

void ModalScreenDialogue::CancelAutoClose() {
    if (_disposable) {
        _disposable->Cancel();
        _disposable.reset();
    }
}

void ModalScreenDialogue::Show(const ModalScreenDialogueData& data) {
    // Every showing drops the previous one's pending close, whatever its body,
    // so an old timer never closes the new dialogue.
    CancelAutoClose();
    if (auto* old = contentBody.Get()) engine::Destroy(old);
    contentBody.Reset();

    if (dialogueTitleText) dialogueTitleText->SetText(data.GetTitleText());
    detail::RetireButtons(buttonParent.Get());
    dialogueButton1.Reset();
    dialogueButton2.Reset();
    engine::Ref<ModalScreenDialogue> self(this);
    auto hide = [self] {
        if (auto* p = self.Get()) p->Hide();
    };
    dialogueButton1 = detail::MakeButton(data.GetDialogueButton1(), buttonParent.Get(), this, hide);
    dialogueButton2 = detail::MakeButton(data.GetDialogueButton2(), buttonParent.Get(), this, hide);

    engine::GameObject* body = nullptr;
    if (auto* tmpl = data.GetContentBody()) {
        // A body that fails with a standard exception is logged and body stays null, so the
        // dialogue still opens, with the built-in text area.
        try {
            body = engine::Instantiate(*tmpl, contentArea.Get());
        } catch (const std::exception& e) {
            engine::Log::Error("modal dialogue: the body \"{}\" cannot be made: {}", tmpl->Path(), e.what());
        }
    }
    contentBody = engine::Ref<engine::GameObject>(body);
    const auto& construct = data.GetContentConstructor();
    if (body) {
        if (defaultTextContent) defaultTextContent->SetActive(false);
        if (construct) construct(body);
    } else if (auto* text = defaultTextContent.Get()) {
        text->SetActive(true);
        // A constructor takes over the built-in area and the default text is not written. It also
        // gets this object when the template could not be made, so it must not assume the
        // template's contents.
        if (construct) {
            construct(text);
        } else if (auto* label = text->GetComponentInChildren<engine::Text>(true)) {
            label->SetText(data.GetDefaultText());
        }
    }

    const float closeAfter = data.GetAutoCloseTime();
    // The record answers -1 when it has a button, so this one test covers both buttons and a time
    // of zero or less.
    if (closeAfter > 0) {
        _disposable = std::make_unique<engine::CancellationTokenSource>();
        CloseAfter(self, closeAfter, _disposable->Token()).Forget();
    }
    GetGameObject()->SetActive(true);
}

void ModalScreenDialogue::Hide() {
    // Hide leaves a pending timer alone; if that fires on a hidden dialogue, this check returns
    // without publishing.
    if (!GetGameObject()->ActiveSelf() || !buttonParent) return;
    _onCloseSubject.OnNext(true);
    GetGameObject()->SetActive(false);
}

void ModalScreenDialogue::OnDestroy() {
    CancelAutoClose();
}

void ModalScreenDialogue::VisitFields(engine::FieldVisitor& v) {
    DialogueBase::VisitFields(v);
    v.Field("buttonParent", buttonParent);
    v.Field("contentArea", contentArea);
    v.Field("defaultTextContent", defaultTextContent);
}

}  // namespace mirova
