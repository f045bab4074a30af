/*
 * Runs one download through FileDownloadCoordinator and exposes its progress to whoever polls the
 * component. Send awaits SendForOutcome and reduces the detailed outcome to a two-value code. The
 * running operation is shared between the component and the progress callback.
 */
#include "app/assets/SendDownloadFile.h"

#include <chrono>

#include "app/assets/FileDownloadCoordinator.h"

namespace mirova {

engine::Task<ErrorCode> SendDownloadFile::Send(DownloadFileRequest request) {
    auto send = SendForOutcome(std::move(request));
    const DownloadOutcome outcome = co_await send;
    co_return outcome.Ok() ? ErrorCode::Ok : ErrorCode::WebRequestNetworkError;
}

engine::Task<DownloadOutcome> SendDownloadFile::SendForOutcome(DownloadFileRequest request) {
    // The component may be destroyed while the download runs: only the
    // handle is used after the await.
    engine::Ref<SendDownloadFile> self(this);
    auto operation = std::make_shared<Operation>();
    asyncOperation = operation;
    // The callback shares ownership of the operation, so a progress report still has somewhere to
    // write once the component is gone.
    std::function<void(float)> progress = [operation](float p) { operation->progress = p; };
    auto download = FileDownloadCoordinator::Download(
        request.GetAssetBundleUrl().GetValue(), request.GetFileSavePath().GetValue(),
        request.GetExpectedHash(), std::chrono::seconds(WEBREQUEST_TIMEOUT), progress);
    DownloadOutcome outcome;
    try {
        outcome = co_await download;
    } catch (const std::exception& e) {
        outcome.failure = DownloadFailure::Local;
        outcome.error = e.what();
    }
    operation->done = true;
    // A newer send replaces asyncOperation, so an older one finishing late must not clear it.
    if (self && self->asyncOperation == operation) self->asyncOperation.reset();
    co_return outcome;
}

const engine::Subject<bool>& SendDownloadFile::OnLoadCompleted() {
    if (!loadCompletedSubject) loadCompletedSubject.emplace();
    return *loadCompletedSubject;
}

}  // namespace mirova
