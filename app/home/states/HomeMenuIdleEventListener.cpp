/*
 * Runs the menu panel's buttons: some follow a link to another state, the others open a dialogue,
 * and two of those dialogues can lead to a web request. The first begin that finds the panel wires
 * everything; presses then reach Follow or one of the Show methods. A request's callbacks open a
 * further dialogue with the result, and the button of that one finishes the job. Two-button
 * dialogues share buttonDisposer, so opening one ends the handlers and the lock timer of the one
 * before.
 */
#include "app/home/states/HomeMenuIdleEventListener.h"

#include <algorithm>
#include <optional>

#include "app/account/CredentialManager.h"
#include "app/account/signin/FlowVellAccountLogin.h"
#include "app/frame/CommonUpperUiNavigator.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/License.h"
#include "app/frame/LoadingCanvases.h"
#include "app/frame/PrivacyPolicy.h"
#include "app/frame/TermsOfUse.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/RequestUser.h"
#include "app/frame/api/RequestVellAccount.h"
#include "app/home/HomeDataProvider.h"
#include "app/home/HomeMenuType.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewMenu.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/GeneralDialogueData.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/InformationScrollDialogueData.h"
#include "app/ui/LoadingCanvas.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fsm/Variable.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mirova {

namespace {

engine::Text* ButtonText(DialogButtonBase& button) {
    return button.GetGameObject()->GetComponentInChildren<engine::Text>(true);
}

// An image on the button's own object wins over one in its children.
engine::Image* ButtonImage(DialogButtonBase& button) {
    if (auto* image = button.GetGameObject()->GetComponent<engine::Image>()) return image;
    return button.GetGameObject()->GetComponentInChildren<engine::Image>(true);
}

void SetAlpha(engine::Image& image, float alpha) {
    auto color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

// The delete button's lock: after `seconds` of unscaled time the button can be pressed again and
// fades back in. `alive` turns false when its dialogue's subscriptions end, so a cancelled
// dialogue's timer never touches the next one.
engine::Task<> RunButtonLock(engine::Ref<DialogButtonBase> button, std::shared_ptr<bool> alive, float seconds,
                             std::string okLabel, bool restoreLabel) {
    co_await engine::DelaySeconds(seconds, engine::TimeKind::Unscaled);
    // Two separate checks: `alive` covers a dialogue that was answered or replaced while the
    // button object lives on, the Ref covers a button that was destroyed. The fade repeats such
    // checks after each frame, as things can change whenever the coroutine is suspended.
    if (!*alive || !button) co_return;
    button->SetInteractable(true);
    // The label is put back only if the lock text replaced it.
    if (restoreLabel)
        if (auto* text = ButtonText(*button)) text->SetText(okLabel);
    engine::Ref<engine::Image> image;
    if (auto* found = ButtonImage(*button)) image = engine::Ref<engine::Image>(found);
    if (!image) co_return;
    // The fade starts from the alpha the image has now. From the 0.5 set when the lock began, 0.25
    // s into the 0.5 s fade gives t = 0.5 and alpha 0.5 + 0.5 * 0.5 = 0.75. The min keeps a long
    // last frame from pushing alpha past 1.
    float start = image->GetColor().a;
    float elapsed = 0.0f;
    while (elapsed < HomeMenuIdleEventListener::UNLOCK_FADE_SECONDS) {
        co_await engine::NextFrame();
        if (!*alive || !image) co_return;
        elapsed += engine::Time::UnscaledDeltaTime();
        float t = std::min(1.0f, elapsed / HomeMenuIdleEventListener::UNLOCK_FADE_SECONDS);
        SetAlpha(*image, start + (1.0f - start) * t);
    }
}

}  // namespace

// The links get `this` and their name in their constructors; this reference does not, so it is
// named to the visitor here.
void HomeMenuIdleEventListener::VisitFields(engine::FieldVisitor& v) {
    v.Field("accountIdContents", accountIdContents);
}

// The menu subscriptions are not ended with the state, so a press can arrive while another state
// is current.
void HomeMenuIdleEventListener::Follow(engine::StateLink& link) {
    // Outside this state the framework ignores the link.
    if (IsRunning()) Transition(link);
}

void HomeMenuIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    if (isInitialized) return;
    auto* canvas = HomeCanvas::Instance(false);
    HomeViewMenu* menu = canvas ? canvas->GetHomeViewMenu() : nullptr;
    auto* owner = GetGameObject();
    if (!menu || !owner) {
        engine::Log::Warning("{}: the menu panel is missing, so its buttons are not listened to", Label());
        return;
    }
    // Set only after both the panel and the owner were found, so a begin that came too early is
    // tried again by the next one.
    isInitialized = true;
    engine::Ref<HomeMenuIdleEventListener> self(this);
    // Subscribes a method of this state, whatever bool the stream sends. The outer lambda captures
    // by reference because it is used only during this call; the inner handler lives on, so it
    // copies the Ref and the member pointer.
    auto on = [&](const engine::Subject<bool>& stream, void (HomeMenuIdleEventListener::*fn)()) {
        stream
            .Subscribe([self, fn](const bool&) {
                if (auto* s = self.Get()) (s->*fn)();
            })
            .AddTo(owner);
    };
    // The same for a link. The member pointer is applied to the live state at press time, so no
    // reference to the link itself is kept.
    auto follow = [&](const engine::Subject<bool>& stream,
                      engine::StateLink HomeMenuIdleEventListener::*link) {
        stream
            .Subscribe([self, link](const bool&) {
                if (auto* s = self.Get()) s->Follow(s->*link);
            })
            .AddTo(owner);
    };
    follow(menu->OnManagementAccountChanged(), &HomeMenuIdleEventListener::managementAccountChanged);
    follow(menu->OnVolumeChanged(), &HomeMenuIdleEventListener::volumeChanged);
    on(menu->OnLisenseChanged(), &HomeMenuIdleEventListener::ShowLicense);
    on(menu->OnPrivacyPolicyChanged(), &HomeMenuIdleEventListener::ShowPrivacyPolicy);
    follow(menu->OnHelpChanged(), &HomeMenuIdleEventListener::helpChanged);
    on(menu->OnAccountChanged(), &HomeMenuIdleEventListener::ShowAccount);
    on(menu->OnTermOfUseChanged(), &HomeMenuIdleEventListener::ShowTermsOfUse);
    follow(menu->OnVellAccountConnect(), &HomeMenuIdleEventListener::vellAccountConnectState);
    on(menu->OnVellAccountDisconnect(), &HomeMenuIdleEventListener::ShowVellAccountDisconnect);
    on(menu->OnAccountDelete(), &HomeMenuIdleEventListener::ShowAccountDelete);
}

// Wraps the text in a rich-text size tag, so 10 and "abc" give abc inside a size tag of 10. Tags
// already in the text are left as they are.
std::string HomeMenuIdleEventListener::ResizeText(int fontSize, const std::string& text) {
    return "<size=" + std::to_string(fontSize) + ">" + text + "</size>";
}

// Shared by the three legal buttons. No handler is attached to the accept button, so nothing
// further happens in this state when it is pressed. Without a canvas or dialogue the press is
// ignored.
void HomeMenuIdleEventListener::ShowLegalText(const char* title, const std::string& text) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeMenuIdleEventListener");
    auto* dialogue = canvas ? canvas->GetInformationScrollDialogue() : nullptr;
    if (!dialogue) return;
    dialogue->Show(InformationScrollDialogueData::InstanceForGeneralOneButtonDialogueData(
        title, ResizeText(LEGAL_TEXT_SIZE, text),
        DialogueButtonData::InstanceForGeneralDialogueButton(dialogButtonLabel_Accept),
        engine::TextAnchor::UpperLeft));
}

namespace {
// Works for a type that offers GetTextAsset and a RESOURCE name. The text is returned by value, so
// it outlives the local object it came from.
template <class LegalText>
std::string LegalTextOf() {
    LegalText legal;
    if (auto* asset = legal.GetTextAsset()) return asset->Text();
    // A missing text still opens its dialogue, empty, and says why in the log.
    engine::Log::Error("home menu: the legal text \"{}\" is missing", LegalText::RESOURCE);
    return {};
}
}  // namespace

void HomeMenuIdleEventListener::ShowLicense() {
    ShowLegalText(licenseTitle, LegalTextOf<License>());
}
void HomeMenuIdleEventListener::ShowPrivacyPolicy() {
    ShowLegalText(privacyPolicyTitle, LegalTextOf<PrivacyPolicy>());
}
void HomeMenuIdleEventListener::ShowTermsOfUse() {
    ShowLegalText(tarmOfUseTitle, LegalTextOf<TermsOfUse>());
}

void HomeMenuIdleEventListener::ShowAccount() {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeMenuIdleEventListener");
    auto* dialogue = canvas ? canvas->GetModalScreenDialogue() : nullptr;
    if (!dialogue) return;
    dialogue->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        accountInformationTitle, accountIdContents,
        DialogueButtonData::InstanceForGeneralDialogueButton(dialogButtonLabel_Accept), std::nullopt, {},
        3.0f));
}

// Shows a message with a single button; an empty okAction is allowed. The handler has to end a
// subscription that exists only once Subscribe has returned, hence the shared holder that is
// filled afterwards. It ends the subscription before running okAction, so an action that opens
// another dialogue on the same button does not find this handler still attached.
void HomeMenuIdleEventListener::CreateOneButtonDialog(const std::string& title, const std::string& message,
                                                      Action okAction, const std::string& buttonLabel) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeMenuIdleEventListener");
    auto* dialogue = canvas ? canvas->GetGeneralDialogue() : nullptr;
    if (!dialogue) return;
    dialogue->Show(GeneralDialogueData::InstanceForGeneralOneButtonDialogueData(
        title, message, DialogueButtonData::InstanceForGeneralDialogueButton(buttonLabel)));
    auto* button = dialogue->GetDialogButton1();
    if (!button) return;
    // Only the first press runs the action.
    auto subscription = std::make_shared<engine::Disposable>();
    *subscription = button->OnButtonPushed().Subscribe([okAction, subscription](const bool&) {
        // Ending the subscription releases this handler, so work on copies.
        auto keep = subscription;
        auto action = okAction;
        keep->Dispose();
        if (action) action();
    });
}

// The plain variant: a lock time of 0 leaves the OK button usable at once and starts no timer.
void HomeMenuIdleEventListener::CreateTwoButtonDialog(const std::string& title, const std::string& message,
                                                      Action okAction, Action cancelAction) {
    CreateTwoButtonDialog(title, message, dialogButtonLabel_OK, std::move(okAction), 0.0f, "",
                          std::move(cancelAction));
}

// Button 1 cancels and button 2 confirms. A press runs its action, which may be empty, and then
// ends both handlers, so the dialogue is answered once. A lockSeconds above 0 disables the confirm
// button for that time, and a lockLabelText that is not empty replaces its label meanwhile.
void HomeMenuIdleEventListener::CreateTwoButtonDialog(const std::string& title, const std::string& message,
                                                      const std::string& okLabel, Action okAction,
                                                      float lockSeconds, const std::string& lockLabelText,
                                                      Action cancelAction) {
    auto* canvas = CommonDialogueCanvasBehaviour::Find("HomeMenuIdleEventListener");
    auto* dialogue = canvas ? canvas->GetGeneralDialogue() : nullptr;
    if (!dialogue) return;
    dialogue->Show(GeneralDialogueData::InstanceForGeneralTwoButtonDialogueData(
        title, message, DialogueButtonData::InstanceForGeneralDialogueButton(dialogButtonLabel_Cancel),
        DialogueButtonData::InstanceForPrimaryDialogueButton(okLabel)));

    // Old handlers go before new ones are added: if the buttons are the same objects as last time,
    // one press would otherwise run the actions of both dialogues.
    if (buttonDisposer) buttonDisposer->Dispose();
    buttonDisposer = std::make_shared<engine::CompositeDisposable>();
    auto alive = std::make_shared<bool>(true);
    buttonDisposer->Add(engine::Disposable([alive] { *alive = false; }));
    // The bag stores the handlers, so a strong pointer inside them would form a cycle. The weak
    // one also stays tied to this dialogue: when an action opens the next two-button dialogue, the
    // finish call that follows does not end the new handlers.
    std::weak_ptr<engine::CompositeDisposable> bag = buttonDisposer;

    auto* cancel = dialogue->GetDialogButton1();
    auto* ok = dialogue->GetDialogButton2();
    if (ok && lockSeconds > 0.0f) {
        ok->SetInteractable(false);
        // Also tells the timer whether there is a label to restore. Without a lock text or a text
        // component, only the half alpha shows the lock.
        bool showLock = !lockLabelText.empty() && ButtonText(*ok) != nullptr;
        if (showLock) ButtonText(*ok)->SetText(lockLabelText);
        if (auto* image = ButtonImage(*ok)) SetAlpha(*image, 0.5f);
        RunButtonLock(engine::Ref<DialogButtonBase>(ok), alive, lockSeconds, okLabel, showLock).Forget();
    }
    auto end = [bag] {
        if (auto b = bag.lock()) b->Dispose();
    };
    if (cancel)
        buttonDisposer->Add(cancel->OnButtonPushed().Subscribe([cancelAction, end](const bool&) {
            // The action may open another two-button dialogue, which disposes the bag that holds
            // this handler and could release the captured `end` with it. The local copy stays
            // valid for the call after the action.
            auto finish = end;
            if (cancelAction) cancelAction();
            finish();
        }));
    if (ok)
        buttonDisposer->Add(ok->OnButtonPushed().Subscribe([okAction, end](const bool&) {
            auto finish = end;
            if (okAction) okAction();
            finish();
        }));
}

void HomeMenuIdleEventListener::ShowLoading() {
    if (auto* overlay = LoadingCanvases::Communication()) overlay->StartAnimation();
    CommonUpperUiNavigator::ShowCommunicationLoading();
}

// Stops all three overlays, not just the one ShowLoading starts, so it also ends an animation
// begun elsewhere.
void HomeMenuIdleEventListener::HideLoading() {
    CommonUpperUiNavigator::HideLoading();
    for (auto* overlay :
         {LoadingCanvases::Loading(), LoadingCanvases::Simple(), LoadingCanvases::Communication()})
        if (overlay) overlay->StopAnimation();
}

void HomeMenuIdleEventListener::VellAccountSignout() {
    if (auto* flow = FlowVellAccountLogin::Instance()) flow->SignoutVellAccount();
}

// Does nothing when the parameter is not bound to a variable.
void HomeMenuIdleEventListener::SetAccountType(int type) {
    if (auto* variable = accountTypeParameter.BoundVariable()) variable->Set<int>(type);
}

// Without a login it only shows a notice. Otherwise the loading display goes up before the
// confirmation and stays through the request; cancelling takes it down, and so does the button of
// the result dialogue. Confirming sends the Disconnect request, which continues in onDone or
// onFail.
void HomeMenuIdleEventListener::ShowVellAccountDisconnect() {
    if (!MirovaWebApi::IsLogin()) {
        CreateOneButtonDialog(vellAccountDisconnectTitle, vellAccountDisconnectMessage_None, {},
                              dialogButtonLabel_Close);
        return;
    }
    ShowLoading();
    engine::Ref<HomeMenuIdleEventListener> self(this);
    auto onDone = [self] {
        auto* s = self.Get();
        if (!s) return;
        // The sign-out follows the successful request directly, while the account type and the
        // menu's connect button change only once the message is confirmed.
        VellAccountSignout();
        s->CreateOneButtonDialog(vellAccountDisconnectTitle, vellAccountDisconnectMessage_Done, [self] {
            if (auto* listener = self.Get()) listener->SetAccountType(MirovaOnly);
            if (auto* canvas = HomeCanvas::Instance(false))
                if (auto* menu = canvas->GetHomeViewMenu()) menu->SetVellAccountConnectButton(false);
            HideLoading();
        });
    };
    auto onFail = [self](const MirovaWebApiException&) {
        if (auto* s = self.Get())
            s->CreateOneButtonDialog(vellAccountDisconnectTitle, vellAccountDisconnectMessage_Fail,
                                     [] { HideLoading(); });
    };
    auto disconnect = [onDone, onFail] {
        MirovaWebApi::SendRequestAsync(RequestVellAccount::Disconnect(onDone, onFail)).Forget();
    };
    CreateTwoButtonDialog(vellAccountDisconnectTitle, vellAccountDisconnectMessage_Confirmation,
                          dialogButtonLabel_Disconnect, disconnect, 0.0f, "", [] { HideLoading(); });
}

// Ignored without a login. Loading starts only after the confirmation, in DoAccountDelete, so the
// cancel action can be empty here, unlike in the disconnect dialogue.
void HomeMenuIdleEventListener::ShowAccountDelete() {
    if (!MirovaWebApi::IsLogin()) return;
    engine::Ref<HomeMenuIdleEventListener> self(this);
    CreateTwoButtonDialog(userIdDeleteTitle, userIdDeleteMessage_Confirmation, dialogButtonLabel_Delete,
                          [self] {
                              if (auto* s = self.Get()) s->DoAccountDelete();
                          },
                          DELETE_LOCK_SECONDS, lockLabel, {});
}

void HomeMenuIdleEventListener::DoAccountDelete() {
    ShowLoading();
    engine::Ref<HomeMenuIdleEventListener> self(this);
    auto onDone = [self] {
        auto* s = self.Get();
        if (!s) return;
        // Local data is reset only when this button is pressed. The handler captures nothing, so
        // it still works if the state is gone by then.
        s->CreateOneButtonDialog(userIdDeleteTitle, vellAccountDeleteMessage_Done, [] {
            HideLoading();
            // The external account is signed out only when a credential is stored and not empty.
            // This comes before the authorization and identity are reset, and ToTitle comes last,
            // so the title is entered with the reset already done.
            if (CredentialManager::Get().has_value() && !CredentialManager::Get()->empty())
                VellAccountSignout();
            MirovaWebApi::Deauthorization();
            // No identity at all: the next login makes a new anonymous user.
            MirovaWebApi::InitializeAnonymousAccount("", "");
            HomeDataProvider::Instance().SetHomeMenuType(HomeMenuType::InstanceForDefault());
            ErrorStateSender::Instance().ToTitle();
        });
    };
    // A failure leaves the login and identity untouched, so the deletion can be tried again from
    // the menu.
    auto onFail = [self] {
        if (auto* s = self.Get())
            s->CreateOneButtonDialog(userIdDeleteTitle, vellAccountDeleteMessage_Fail, [] { HideLoading(); });
    };
    MirovaWebApi::SendRequestAsync(RequestUser::DeleteUser(onDone, onFail)).Forget();
}

}  // namespace mirova
