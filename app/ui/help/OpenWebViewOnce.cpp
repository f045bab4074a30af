/*
 * Runs one showing of the form page at a time. OpenWebView sets up the engine's view, subscribes
 * to its messages and loading errors, loads the page and starts a key watcher. Messages, errors
 * and the back key can each end in Close, which hides the view and drops both subscriptions.
 * isShow prevents a second opening, while showCount lets a watcher notice that its showing is
 * over.
 */
#include "app/ui/help/OpenWebViewOnce.h"

#include "app/frame/CommonDataProvider.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/ui/help/InquiryFormSettings.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ExternalBrowser.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/BackKey.h"

namespace mirova {

void OpenWebViewOnce::VisitFields(engine::FieldVisitor& v) {
    v.Field("isShow", isShow);
    v.Field("webViewRoot", webViewRoot);
}

engine::web::WebView* OpenWebViewOnce::GetWebView() {
    if (!webViewRoot) return nullptr;
    engine::GameObject* root = webViewRoot->GetGameObject();
    auto* view = root->GetComponent<engine::web::WebView>();
    if (!view) {
        // Only a view added here is tied to webViewRoot; one already on the object keeps the
        // rectangle it was given.
        view = root->AddComponent<engine::web::WebView>();
        view->SetReferenceRectTransform(webViewRoot.Get());
    }
    return view;
}

void OpenWebViewOnce::OpenWebView() {
    auto* view = GetWebView();
    if (!view) return;
    // Shown already: its handlers are in place and its watcher runs.
    if (isShow) return;
    view->SetDragInteractionEnabled(false);
    view->SetHorizontalScrollBarEnabled(false);
    view->SetBouncesEnabled(false);
    view->CleanCache();
    MirovaWebApi::SetDefaultHeader(view->Headers());

    engine::Ref<OpenWebViewOnce> self(this);
    engine::Ref<engine::web::WebView> viewRef(view);
    // Both subscriptions are made before Load, so that early messages and errors find a handler.
    // The handlers test self at each call, as the component may be gone by then.
    messageSubscription =
        view->OnMessageReceived().Subscribe([self, viewRef](const engine::web::WebViewMessage& m) {
            if (self) self->ReceiveMessage(viewRef.Get(), m);
        });
    errorSubscription = view->OnLoadingErrorReceived().Subscribe(
        [self, viewRef](const engine::web::WebView::LoadingError& e) {
            if (self) self->LoadingErrorReceived(viewRef.Get(), e.errorCode, e.errorMessage);
        });
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    view->Load(provisioning ? provisioning->FormUrl() : std::string());
    view->Show();
    isShow = true;
    // Has to be raised before the watcher starts, because ObserveKeyCheck copies it as the number
    // of its own showing.
    ++showCount;
    ObserveKeyCheck().Forget();
}

void OpenWebViewOnce::ReceiveMessage(engine::web::WebView* view, const engine::web::WebViewMessage& message) {
    if (message.Path == OPEN_URL_PATH) {
        const auto result = engine::ExternalBrowser::Open(InquiryFormSettings::Read().bankTransferGuideUrl);
        if (!result.started) engine::Log::Warning("the bank transfer guide is not opened: {}", result.error);
        // Returning here leaves the page open behind the browser; any other path goes on to Close.
        return;
    }
    Close(view);
}

void OpenWebViewOnce::LoadingErrorReceived(engine::web::WebView* view, int, const std::string&) {
    Close(view);
}

void OpenWebViewOnce::Close(engine::web::WebView* view) {
    // Clearing the flag also ends the key watcher at its next check. The state and the
    // subscriptions are cleared even when the view is null.
    isShow = false;
    if (view) view->Hide();
    messageSubscription.Dispose();
    errorSubscription.Dispose();
}

engine::Task<> OpenWebViewOnce::ObserveKeyCheck() {
    // These locals live in the coroutine's frame. The component may be destroyed while the task is
    // suspended, so after each co_await it is reached only through self.
    engine::Ref<OpenWebViewOnce> self(this);
    const std::uint64_t showing = showCount;
    // Begins off the main loop and comes back to it before it reads the key.
    auto hop = engine::RunOnWorker([] {});
    co_await hop;
    // If showing 1 is closed and reopened between two checks, isShow is true again, but showCount
    // is 2 and not 1. The old watcher then stops, and a key press is not handled twice.
    while (self && self->isShow && self->showCount == showing) {
        if (engine::web::BackKey::GetKeyUp()) {
            self->ReceiveMessage(self->GetWebView(), engine::web::WebViewMessage::Parse(BACK_KEY_MESSAGE));
        }
        co_await engine::NextFrame(engine::Phase::Update);
    }
}

void OpenWebViewOnce::OnDestroy() {
    messageSubscription.Dispose();
    errorSubscription.Dispose();
}

}  // namespace mirova
