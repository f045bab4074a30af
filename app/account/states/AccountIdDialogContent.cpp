/*
 * Fills the dialogue once, when it wakes, from the login state at that moment; after that it
 * reacts to the copy button. A click leads to CopyText, which replaces the cancellation source and
 * starts a new Fade. Fade drives the hint's alpha until it ends or its token is cancelled, and
 * OnDestroy ends both the click subscription and a running fade.
 */
#include "app/account/states/AccountIdDialogContent.h"

#include <algorithm>

#include "app/frame/api/MirovaWebApi.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

void AccountIdDialogContent::VisitFields(engine::FieldVisitor& v) {
    v.Field("accountIdText", accountIdText);
    v.Field("copyInfoText", copyInfoText);
    v.Field("copyButton", copyButton);
    v.Field("DisplayTextTime", DisplayTextTime);
    v.Field("FadeTime", FadeTime);
}

void AccountIdDialogContent::SetHintAlpha(float alpha) {
    if (auto* hint = copyInfoText.Get()) {
        auto color = hint->GetColor();
        color.a = alpha;
        hint->SetColor(color);
    }
}

void AccountIdDialogContent::Awake() {
    SetHintAlpha(0.0f);
    auto* id = accountIdText.Get();
    auto* button = copyButton.Get();
    if (MirovaWebApi::IsLogin()) {
        if (id) id->SetText(MirovaWebApi::LoginId());
        if (button) {
            button->GetGameObject()->SetActive(true);
            engine::Ref<AccountIdDialogContent> self(this);
            clickSubscription_ = button->OnClick().Subscribe([self](const engine::Unit&) {
                if (auto* s = self.Get()) s->CopyText();
            });
        }
    } else {
        if (id) id->SetText(accountInformationLabel_NoLink);
        if (button) button->GetGameObject()->SetActive(false);
    }
}

void AccountIdDialogContent::OnDestroy() {
    clickSubscription_.Dispose();
    fadeCancel_.Cancel();
}

void AccountIdDialogContent::CopyText() {
    if (auto* id = accountIdText.Get()) engine::Clipboard::SetText(id->GetText());
    // A copy during a fade starts it over: the hint shows fully again.
    fadeCancel_.Cancel();
    // The new fade needs a token that the Cancel above has not touched.
    fadeCancel_ = engine::CancellationTokenSource();
    fade_ = Fade(fadeCancel_.Token());
    fade_.Forget();
}

engine::Task<> AccountIdDialogContent::Fade(engine::CancellationToken token) {
    engine::Ref<AccountIdDialogContent> self(this);
    SetHintAlpha(1.0f);
    try {
        auto shown = engine::DelaySeconds(DisplayTextTime, engine::TimeKind::Scaled, token);
        co_await shown;
        float remaining = FadeTime;
        // The time step is taken off before the alpha is set, so the last pass goes below zero and
        // std::max holds it at 0.
        while (remaining >= 0.0f) {
            if (!self.Get()) co_return;
            remaining -= engine::Time::DeltaTime();
            // The fade divides by the display time, so a fade longer than it starts above 1 (opaque).
            SetHintAlpha(DisplayTextTime > 0.0f ? std::max(0.0f, remaining / DisplayTextTime) : 0.0f);
            auto frame = engine::EndOfFrame(token);
            co_await frame;
        }
    } catch (const engine::OperationCanceled&) {
        // A newer copy has already set the alpha back to 1, so clearing it here would hide that
        // copy's hint.
        co_return;
    }
    // Also hides the hint when FadeTime is negative and the loop never ran.
    if (self.Get()) SetHintAlpha(0.0f);
}

}  // namespace mirova
