/*
 * Runs the camera permission loop: ask, show a dialogue on refusal, ask again. The platform's
 * answer, the dialogue buttons and the waits all come back later, so each path holds a weak handle
 * and checks it before touching the state. Every retry ends in AskAgain(), which runs the begin
 * step afresh.
 */
#include "app/frame/CameraPermissionFlow.h"

#include "app/frame/PermissionChecker.h"
#include "app/ui/GenerateGeneralDialogue.h"
#include "engine/platform/Permissions.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

void CameraPermissionFlow::RequestPermissionAndroid() {
    if (engine::Permissions::IsGranted(CAMERA)) {
        TransitionNextState();
        return;
    }
    engine::Ref<CameraPermissionFlow> self(this);
    engine::Permissions::Request(CAMERA, [self](engine::PermissionResult result) {
        auto* s = self.Get();
        // The answer may arrive after the state was destroyed or left, and moving on then would
        // act on a visit that is over.
        if (!s || !s->StillAsking()) return;
        switch (result) {
            case engine::PermissionResult::Granted:
                s->TransitionNextState();
                break;
            case engine::PermissionResult::Denied:
                s->ShowDialogueNextFrame(false).Forget();
                break;
            case engine::PermissionResult::DeniedDontAskAgain:
                s->ShowDialogueNextFrame(true).Forget();
                break;
        }
    });
}

engine::Task<> CameraPermissionFlow::ShowDialogueNextFrame(bool refusedForGood) {
    engine::Ref<CameraPermissionFlow> self(this);
    co_await engine::NextFrame();
    auto* s = self.Get();
    // Checked again, since the state can end during the awaited frame.
    if (!s || !s->StillAsking()) co_return;
    const Texts texts = s->DialogueTexts();
    auto back = [self] {
        if (auto* alive = self.Get()) alive->AskAgain();
    };
    // After a plain refusal the platform can still be asked, so one button is enough. After a
    // refusal for good the user needs a way to the settings page.
    if (!refusedForGood) {
        GenerateGeneralDialogue::GenerateOneButton(
            texts.title, texts.text, DialogueButtonData::InstanceForGeneralDialogueButton(texts.backButton),
            back, s->GetGameObject());
        co_return;
    }
    auto openSettings = [self] {
        if (auto* alive = self.Get()) alive->RetryAfterSettings().Forget();
    };
    GenerateGeneralDialogue::GenerateTwoButton(
        texts.title, texts.text,
        DialogueButtonData::InstanceForGeneralDialogueButton(texts.openSettingButton),
        DialogueButtonData::InstanceForGeneralDialogueButton(texts.backButton), openSettings, back,
        s->GetGameObject());
}

engine::Task<> CameraPermissionFlow::RetryAfterSettings() {
    engine::Ref<CameraPermissionFlow> self(this);
    PermissionChecker::RequestDetailSettings();
    // With 1500 the retry waits 1.5 seconds; with 0 or less it waits one frame.
    const int delay = DialogueTexts().retryDelayMs;
    if (delay > 0) {
        co_await engine::Delay(delay);
    } else {
        co_await engine::NextFrame();
    }
    if (auto* s = self.Get()) s->AskAgain();
}

void CameraPermissionFlow::AskAgain() {
    // A button pressed after the state was left must not start another request.
    if (StillAsking()) OnStateBegin();
}

}  // namespace mirova
