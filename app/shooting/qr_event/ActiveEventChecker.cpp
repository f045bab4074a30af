/*
 * Finds out whether an event is on by trying to fetch its settings file. Awake reports false and
 * starts the check, which waits for provisioning, sends the request and reports through Raise.
 */
#include "app/shooting/qr_event/ActiveEventChecker.h"

#include "engine/core/FieldVisitor.h"

#include <exception>

#include "app/frame/CommonDataProvider.h"
#include "app/shooting/qr_event/QrEventController.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"

namespace mirova {

void ActiveEventChecker::VisitFields(engine::FieldVisitor& v) {
    v.Field("activeEventObjects", activeEventObjects);
}

void ActiveEventChecker::Awake() {
    Raise(false);
    // The check runs on by itself; its token ends it when the component is destroyed.
    CheckEventSettingForS3().Forget();
}

void ActiveEventChecker::Raise(bool active) {
    // Empty references are skipped, and the objects are switched before subscribers hear the
    // value.
    for (auto& o : activeEventObjects)
        if (auto* go = o.Get()) go->SetActive(active);
    onActiveEvent.OnNext(active);
}

engine::Task<> ActiveEventChecker::CheckEventSettingForS3() {
    auto token = engine::GetCancellationTokenOnDestroy(this);
    bool active = false;
    // The event list lives beside the asset packages, whose address the provisioning file gives; the
    // title screen shows its entry before that file has been read.
    auto provisioned = [] { return CommonDataProvider::Instance().Provisioning().has_value(); };
    try {
        if (!provisioned()) co_await engine::WaitUntil(provisioned, token);
        if (token.IsCancellationRequested()) co_return;
        auto request = engine::net::HttpRequest::Get(
            QrEventController::EventUrl(QrEventController::GetSettingFilePath()));
        auto& http =
            QrEventController::client ? *QrEventController::client : engine::net::HttpClient::Default();
        auto response = co_await http.SendAsync(request, token);
        active = response.Ok() && response.status == 200;
    } catch (const engine::OperationCanceled&) {
        // A cancelled check ends silently, because reporting would touch a component that is going
        // away.
        co_return;
    } catch (const std::exception&) {
        // A failed request counts as no event.
        active = false;
    }
    if (!token.IsCancellationRequested()) Raise(active);
}

}  // namespace mirova
