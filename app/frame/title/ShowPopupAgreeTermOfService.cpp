/*
 * Opens the agreement page on each visit but binds its four buttons just once. Pushes go through
 * Bind, which runs an action only while this state is current: the two reading buttons call
 * ShowText and stay in the state, while agree and cancel leave it by a link. ShowText loads the
 * chosen text and puts it in the scrolling information dialogue.
 */
#include "app/frame/title/ShowPopupAgreeTermOfService.h"

#include "app/frame/PrivacyPolicy.h"
#include "app/frame/TermsOfUse.h"
#include "app/frame/TitleUiNavigator.h"
#include "app/frame/title/TitleCanvasBehaviour.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "engine/core/Log.h"

namespace mirova {

namespace {
void Bind(DialogButtonBase* button, engine::Ref<ShowPopupAgreeTermOfService> self,
          std::function<void(ShowPopupAgreeTermOfService&)> action) {
    // A button missing from the panel is skipped, and the others still get bound.
    if (!button || !self) return;
    button->OnButtonPushed()
        .Subscribe([self, action](bool) {
            // Only the panel of the running state acts.
            if (auto* s = self.Get(); s && s->IsRunning()) action(*s);
        })
        .AddTo(self->GetGameObject());
}
}  // namespace

void ShowPopupAgreeTermOfService::OnStateBegin() {
    TitleUiNavigator::GotoAgreeTermOfService();
    auto* canvas = TitleCanvasBehaviour::Find("ShowPopupAgreeTermOfService");
    auto* panel = canvas ? canvas->GetTitleAgreeTermOfService() : nullptr;
    // A visit that finds no panel leaves `subscribed_` false, so a later visit can still bind the
    // buttons.
    if (!panel || subscribed_) return;
    // One set of subscriptions serves every visit: they live as long as the state's object.
    subscribed_ = true;
    engine::Ref<ShowPopupAgreeTermOfService> self(this);
    Bind(panel->GetPrivacyPolicyButton(), self,
         [](ShowPopupAgreeTermOfService& s) { s.ShowText("プライバシーポリシー", PrivacyPolicy::RESOURCE); });
    Bind(panel->GetTermOfUseButton(), self,
         [](ShowPopupAgreeTermOfService& s) { s.ShowText("利用規約", TermsOfUse::RESOURCE); });
    Bind(panel->GetAgreeButton(), self, [](ShowPopupAgreeTermOfService& s) {
        // Saved before the transition, so the states that follow `agree` run after the consent has
        // been stored.
        TermsOfUse::SaveOptin();
        s.Transition(s.agree);
    });
    Bind(panel->GetCancelButton(), self, [](ShowPopupAgreeTermOfService& s) {
        TitleUiNavigator::GotoMain();
        s.Transition(s.disagree);
    });
}

void ShowPopupAgreeTermOfService::ShowText(const char* title, const char* resource) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("ShowPopupAgreeTermOfService");
    auto* dialogue = canvas ? canvas->GetInformationScrollDialogue() : nullptr;
    if (!dialogue) return;
    std::string text;
    // The string_view compares the characters, not the addresses, of the two resource names; a
    // name other than the privacy policy's falls to the terms of use.
    if (std::string_view(resource) == PrivacyPolicy::RESOURCE) {
        PrivacyPolicy policy;
        if (auto* asset = policy.GetTextAsset()) text = asset->Text();
    } else {
        TermsOfUse terms;
        if (auto* asset = terms.GetTextAsset()) text = asset->Text();
    }
    // Tested before the size tags are added, since the wrapped string is never empty. The dialogue
    // is shown even when the text is missing.
    if (text.empty()) engine::Log::Error("ShowPopupAgreeTermOfService: the text \"{}\" is missing", resource);
    dialogue->Show(InformationScrollDialogueData(title, "<size=10>" + text + "</size>", "",
                                                 DialogueButtonData::InstanceForGeneralDialogueButton("確認"),
                                                 engine::TextAnchor::UpperLeft, false));
}

}  // namespace mirova
