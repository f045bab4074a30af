#pragma once

#include <memory>
#include <optional>

#include "app/assets/DownloadFileRequest.h"
#include "app/assets/DownloadOutcome.h"
#include "app/assets/ISendProgress.h"
#include "app/frame/ErrorCode.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/Task.h"

namespace mirova {

// One file download of a loader (a component on the loader's own object).
// The body is streamed to a temporary file and moved over the target only when
// whole (and matching the request's expected hash); see FileDownloadCoordinator.
class SendDownloadFile : public engine::Component, public ISendProgress {
public:
    static constexpr int WEBREQUEST_TIMEOUT = 1000;  // seconds

    // Ok (0), or WebRequestNetworkError (1001) for any failure.
    engine::Task<ErrorCode> Send(DownloadFileRequest request);
    // The same download, telling how it failed (what the loader's retries go by).
    engine::Task<DownloadOutcome> SendForOutcome(DownloadFileRequest request);

    // While a request runs; once it has ended it is released (false, 0).
    bool IsDone() const override { return asyncOperation && asyncOperation->done; }
    float GetProgress() const override { return asyncOperation ? asyncOperation->progress : 0.0f; }
    // Made on first read; nothing publishes on it.
    const engine::Subject<bool>& OnLoadCompleted();

private:
    struct Operation {
        float progress = 0.0f;
        bool done = false;
    };
    std::shared_ptr<Operation> asyncOperation;
    std::optional<engine::Subject<bool>> loadCompletedSubject;
};

}  // namespace mirova
