/*
 * Shows a notice page when the stored flag is above zero, and moves the flow on either way.
 * OnStateBegin builds the address and starts CheckPage, which sends a HEAD request, calls ShowPage
 * on success and then transitions; the flag is cleared without waiting for the answer. ShowPage
 * gives the dialogue a callback that sets up the web view and shares that view with the close
 * button's handler.
 */
#include "app/home/states/ShowWebView.h"

#include <memory>

#include "app/assets/GenerateAssetUrl.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueButtonData.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/ModalScreenDialogueData.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Preferences.h"
#include "engine/web/WebView.h"

namespace mirova {

void ShowWebView::VisitFields(engine::FieldVisitor& v) {
    v.Field("webViewDialogContentTemplate", webViewDialogContentTemplate);
    v.Field("path", path);
}

void ShowWebView::OnStateBegin() {
    // A missing key reads as 1, so the page is due until 0 has been stored; this state itself only
    // ever writes 0.
    if (engine::Preferences::GetInt(STARTUP_SHOW_INFO_KEY, 1) <= 0) {
        TransitionNextState();
        return;
    }
    // Without the asset server's address there is no page to check.
    std::string url;
    // Without provisioning the address stays empty, and CheckPage then skips the request and only
    // transitions.
    if (CommonDataProvider::Instance().Provisioning())
        url = GenerateAssetUrl::GenerateEventUrl(path, ".html");
    CheckPage(url).Forget();
    // Due once per app start, whatever happens to the page.
    engine::Preferences::SetInt(STARTUP_SHOW_INFO_KEY, 0);
    engine::Preferences::Save();
}

// The address is taken by value because it is used again after the await, when the local in
// OnStateBegin may be gone.
engine::Task<> ShowWebView::CheckPage(std::string url) {
    engine::Ref<ShowWebView> self(this);
    bool answered = false;
    if (!url.empty()) {
        auto request = engine::net::HttpRequest::Head(url);
        request.owner = engine::Ref<engine::Object>(GetGameObject());
        auto sending = MirovaWebApi::Client().SendAsync(request);
        auto response = co_await sending;
        answered = response.result == engine::net::HttpResultKind::Success;
        if (!answered) engine::Log::Info("home: no notice page at {} ({})", url, response.error);
    }
    // The state may have gone during the await, so it is fetched again through the Ref, and its
    // members are reached only through s from here on.
    auto* s = self.Get();
    if (s == nullptr) co_return;
    if (answered) s->ShowPage(url);
    s->TransitionNextState();
}

void ShowWebView::ShowPage(const std::string& url) {
    auto* canvas = CommonDialogueCanvasBehaviour::Instance(false);
    ModalScreenDialogue* dialogue = canvas != nullptr ? canvas->GetModalScreenDialogue() : nullptr;
    if (dialogue == nullptr) {
        engine::Log::Warning("home: no dialogue canvas to show the notice page on");
        return;
    }
    // Starts as an empty holder that both lambdas own, so it outlives this method: the constructor
    // callback fills it and the close handler reads it. If the dialogue body has no web view it
    // stays empty, and closing hides nothing.
    auto webView = std::make_shared<engine::Ref<engine::web::WebView>>();
    auto constructor = [webView, url](engine::GameObject* body) {
        auto* view = body != nullptr ? body->GetComponentInChildren<engine::web::WebView>(true) : nullptr;
        if (view == nullptr) return;
        *webView = engine::Ref<engine::web::WebView>(view);
        view->SetDragInteractionEnabled(false);
        view->SetHorizontalScrollBarEnabled(false);
        view->SetBouncesEnabled(false);
        // The cache is cleared before Load, so that the page isn't served from an older copy.
        view->CleanCache();
        view->Load(url);
        view->Show();
    };
    dialogue->Show(ModalScreenDialogueData::InstanceForGeneralTemplateDialogueData(
        "お知らせ", webViewDialogContentTemplate,
        DialogueButtonData::InstanceForGeneralDialogueButton("閉じる"), std::nullopt, constructor, 3.0f));
    if (auto* close = dialogue->GetDialogButton1()) {
        // Tied to the game object rather than to the state visit, because the flow moves on right
        // after this method while the dialogue is still open.
        close->OnButtonPushed()
            .Subscribe([webView](const bool&) {
                if (auto* view = webView->Get()) view->Hide();
            })
            .AddTo(GetGameObject());
    }
}

}  // namespace mirova
