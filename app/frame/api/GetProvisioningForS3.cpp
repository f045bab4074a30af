/*
 * Reads the build's provisioning file in a coroutine started when the state begins. A record goes
 * to ResultAction, which either shows the exit page or shares the record and moves on; failures
 * meet in NetworkError.
 */
#include "app/frame/api/GetProvisioningForS3.h"

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorMessage.h"
#include "app/frame/Provisioning.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/ProvisioningFile.h"
#include "engine/core/Log.h"

namespace mirova {

void GetProvisioningForS3::OnStateBegin() {
    // Nobody awaits this task, so the coroutine itself turns the exceptions of the read and of
    // ResultAction into NetworkError.
    FindSettingJsonText().Forget();
}

engine::Task<> GetProvisioningForS3::FindSettingJsonText() {
    auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
    if (!configs) {
        NetworkError(MirovaWebApiException(999, "the application settings are missing"));
        co_return;
    }
    const std::string url = ProvisioningFile::Url(configs->GetMyApplicationProvisioningStorageUrl(),
                                                  configs->GetMyApplicationProvisioningKey());
    ProvisioningData data;
    try {
        // The state is passed as the owner, so destroying it cancels the read and nothing below
        // touches a dead object.
        auto reading = ProvisioningFile::Read(url, engine::Ref<engine::Object>(this));
        data = co_await reading;
    } catch (const engine::OperationCanceled&) {
        co_return;  // the state is gone
    } catch (const MirovaWebApiException& e) {
        NetworkError(e);
        co_return;
    }
    try {
        ResultAction(data);
    } catch (const std::exception&) {
        NetworkError(MirovaWebApiException(999, std::current_exception()));
    }
}

void GetProvisioningForS3::ResultAction(const ProvisioningData& data) {
    // Returns before the shared Provisioning or statusCode is changed, so the success link is not
    // followed.
    if (data.api == "out") {
        if (gotoExitAppInfo) {
            gotoExitAppInfo();
        } else {
            engine::Log::Warning(
                "GetProvisioningForS3: the service has ended, but no exit page is connected");
        }
        return;
    }
    // Shared before the transition, because MirovaWebApi::BaseURL takes the API address from this
    // record.
    CommonDataProvider::Instance().SetProvisioning(
        Provisioning::InstanceByResponseContentGetProvisioningUrl(data));
    // The success link is followed only under this status, so it must be set first.
    statusCode = StatusCode::InstanceSuccess();
    TransitionSuccessStateForApi();
}

// The error code is the HTTP one even when the connection failed, so ErrorAction queues the
// message and offers no retry dialogue.
void GetProvisioningForS3::NetworkError(const MirovaWebApiException& exception) {
    ErrorAction(ErrorMessage::InstanceByErrorCode(
        ErrorCode::WebRequestHttpError,
        ErrorSubCode::InstanceByString(
            MakeSubCodeText(MirovaWebApiSubCode::GetProvisioning, exception.responseCode()))));
}

}  // namespace mirova
