#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine::net {

// HTTP over libcurl's multi interface on one worker thread. Completions and progress are handed
// to the main loop with MainThread::Post and run there, in the frame after they happen.
//
// - Every request completes once: its callback gets the response (see HttpResultKind), unless the
//   request's owner was destroyed meanwhile, in which case nothing is called.
// - Cancel(id) ends a request early; its callback then gets Cancelled.
// - Destroying the client cancels what is still running (callbacks get Cancelled on the next
//   drain of the main loop).
//
// Texture downloads (TextureDownload.h) sit on top of this: a GET whose onWorkerDone decodes
// the image on the worker, completed on the main loop with a new texture.
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client, made on first use.
    static HttpClient& Default();

    // Starts the request; `onComplete` runs on the main loop. Never fails at once: a request that
    // cannot be sent completes with InvalidRequest.
    RequestId Send(HttpRequest request, Callback onComplete);

    // The awaitable form: the task resumes on the main loop with the response, whatever it says
    // (network failures and HTTP errors included). It is canceled (OperationCanceled at the
    // co_await) when `token` fires or the request's owner is destroyed.
    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token = {});

    // True when the request had not completed yet; it then completes with Cancelled.
    bool Cancel(RequestId id);
    void CancelAll();
    // Requests sent whose completion has not run yet.
    std::size_t PendingCount() const;

private:
    struct Shared;
    struct Worker;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine::net
