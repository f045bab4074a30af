/*
 * Runs HTTP requests on one worker thread over a curl multi handle and delivers their outcomes on
 * the main loop. Send stores the callbacks in a pending table and queues a job; the worker starts
 * it, moves its data into memory or a temporary file, and posts a response. Complete then removes
 * the pending entry and runs the callback, so the first completion to find the entry is the one
 * that counts. One mutex guards the table, both queues and the wake-up handle, while the transfers
 * belong to the worker. Shutdown joins the worker first and then cancels what is left.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/storage/DataFolders.h"

namespace engine::net {
namespace fs = std::filesystem;

namespace {

// What an error answer's body may fill when it went to a download file instead of memory.
constexpr std::size_t kErrorBodyLimit = 64 * 1024;

// curl's global setup must come before its other calls and run once per process, however many
// clients are made.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse Failed(HttpResultKind kind, std::string error, std::string url = {}) {
    HttpResponse r;
    r.result = kind;
    r.error = std::move(error);
    r.url = std::move(url);
    return r;
}

// Covers the transfer itself, not the HTTP status: CURLE_OK is Success even for a 404, which
// Finish turns into HttpError afterwards. Codes not listed, such as a refused connection or a
// failed TLS handshake, count as ConnectionFailed.
HttpResultKind Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpResultKind::Success;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpResultKind::HostNotFound;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpResultKind::Timeout;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpResultKind::CutShort;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpResultKind::HttpError;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpResultKind::InvalidRequest;
        // OnBody causes this code when it cannot write the download file.
        case CURLE_WRITE_ERROR:
        case CURLE_OUT_OF_MEMORY:
            return HttpResultKind::LocalError;
        default:
            return HttpResultKind::ConnectionFailed;
    }
}

// A header that would let outside text add fields or end the head of the request.
bool IsValidHeader(std::string_view name, std::string_view value) {
    // A name must be printable ASCII without spaces or colons. Values may hold other bytes, tabs
    // included, but no line break: "1\r\nHost: b" would otherwise become two fields.
    if (name.empty()) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == ':') return false;
    }
    for (char c : value) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // curl hands over header lines with their line ending, so the end loses CR and LF too: "
    // text/html\r\n" becomes "text/html". The result is a view into the caller's buffer.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Passes download progress from the worker to the main loop without taking the shared mutex. The
// worker stores latest and then sets posted; Progress clears posted and then reads latest.
struct ProgressState {
    std::atomic<float> latest{0.0f};
    std::atomic<bool> posted{false};
    float lastPosted = -1.0f;  // worker only
};

}  // namespace

// What the main loop and the worker share. Posted actions hold it, so it outlives the client.
struct HttpClient::Shared {
    // What stays on the main side of a request. The callbacks are kept here and not in the job, so
    // the worker never holds them.
    struct Entry {
        Callback callback;
        Ref<Object> owner;
        std::function<void(float)> onProgress;
        float reported = 0.0f;
        bool cancelled = false;
    };
    struct Job {
        RequestId id;
        HttpRequest request;
    };

    std::mutex mutex;
    std::map<RequestId, Entry> pending;  // main-side view, one per request until it completes
    std::deque<Job> incoming;
    // Ids the worker still has to stop, each added once.
    std::vector<RequestId> cancels;
    CURLM* multi = nullptr;  // for waking the worker; null once it is gone
    bool stop = false;
    RequestId nextId = 1;

    // The caller must hold the mutex, which keeps the worker's destructor from cleaning up the
    // multi handle during the call.
    void WakeLocked() {
        if (multi) curl_multi_wakeup(multi);
    }

    // The caller must hold the mutex. The entry is only marked and stays in pending until Complete
    // removes it, so a second cancel also returns true but queues nothing. False means the request
    // is unknown or has already completed.
    bool CancelLocked(RequestId id) {
        auto it = pending.find(id);
        if (it == pending.end()) return false;
        if (!it->second.cancelled) {
            it->second.cancelled = true;
            cancels.push_back(id);
            WakeLocked();
        }
        return true;
    }

    // Main loop.
    void Complete(RequestId id, HttpResponse response) {
        // The entry is moved out under the lock and used after it is released. The callback may
        // therefore call Send or Cancel without blocking on the mutex, and a later completion for
        // the same id finds nothing and returns.
        Entry entry;
        {
            std::lock_guard lock(mutex);
            auto it = pending.find(id);
            if (it == pending.end()) return;
            entry = std::move(it->second);
            pending.erase(it);
        }
        // With its owner gone, a request ends without any callback.
        if (entry.owner.Expired()) return;
        // The transfer may have finished before the worker saw the cancel. The caller still hears
        // Cancelled, as it was told when Cancel returned true.
        if (entry.cancelled && response.result != HttpResultKind::Cancelled) {
            response = Failed(HttpResultKind::Cancelled, "the request was cancelled", response.url);
        }
        // Progress reports may have been skipped or the length unknown, so success adds a final
        // 1.0 unless it was already reported.
        if (response.Ok() && entry.onProgress && entry.reported < 1.0f) entry.onProgress(1.0f);
        if (entry.callback) entry.callback(response);
    }

    // Main loop.
    void Progress(RequestId id, const std::shared_ptr<ProgressState>& state) {
        std::function<void(float)> report;
        float value = 0.0f;
        {
            std::lock_guard lock(mutex);
            // Must be cleared before latest is read. If the worker stores a newer value in
            // between, it either is read here or leads to another post; in the reverse order it
            // could be lost.
            state->posted = false;
            auto it = pending.find(id);
            if (it == pending.end() || it->second.cancelled) return;
            if (it->second.owner.Expired()) {
                // Nobody will hear the answer; stop spending bandwidth on it.
                CancelLocked(id);
                return;
            }
            value = state->latest;
            // Reports only rise. The first value of 0 is not passed on, as reported starts at 0.
            if (!it->second.onProgress || value <= it->second.reported) return;
            it->second.reported = value;
            report = it->second.onProgress;
        }
        // Called without the lock, so that the callback may use the client.
        report(value);
    }
};

// The worker thread and the transfers it runs; everything here but the thread's start and join
// belongs to the worker thread.
struct HttpClient::Worker {
    // One running request with everything curl points into: error buffer, header list, mime data
    // and the object itself as callback argument. It must stay at one address and outlive the
    // transfer, which is why it is held by unique_ptr.
    struct Transfer {
        RequestId id = 0;
        HttpRequest request;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        curl_mime* mime = nullptr;
        HttpResponse response;
        int fd = -1;
        std::string tempPath;
        std::string writeError;
        std::shared_ptr<ProgressState> progress = std::make_shared<ProgressState>();
        std::shared_ptr<Shared> shared;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        // The easy handle must be off the multi handle by now; Run removes it before erasing a
        // transfer. An unfinished download loses its temporary file here.
        ~Transfer() {
            if (mime) curl_mime_free(mime);
            if (headerList) curl_slist_free_all(headerList);
            if (easy) curl_easy_cleanup(easy);
            DropTemp();
        }
        // Can be called repeatedly. After a stored download, fd is -1 and tempPath empty, so
        // nothing is deleted.
        void DropTemp() {
            if (fd >= 0) ::close(fd);
            fd = -1;
            if (!tempPath.empty()) ::unlink(tempPath.c_str());
            tempPath.clear();
        }
    };

    std::shared_ptr<Shared> shared;
    CURLM* multi = nullptr;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
    std::thread thread;

    explicit Worker(std::shared_ptr<Shared> s) : shared(std::move(s)) {
        multi = curl_multi_init();
        {
            std::lock_guard lock(shared->mutex);
            shared->multi = multi;
        }
        // Started last, because Run uses the members and the multi handle at once.
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(shared->mutex);
            // Set under the mutex and followed by a wake-up, so the worker leaves its poll now
            // instead of after up to a second.
            shared->stop = true;
            shared->WakeLocked();
        }
        thread.join();
        {
            std::lock_guard lock(shared->mutex);
            // Others may hold Shared longer than the worker lives. With the pointer null, a late
            // cancel does not wake a handle that has been cleaned up.
            shared->multi = nullptr;
        }
        curl_multi_cleanup(multi);
    }

    void Post(RequestId id, HttpResponse response) {
        // Captures the shared state and not this, since the action may run after the worker is
        // gone.
        MainThread::Post([shared = shared, id, response = std::move(response)]() mutable {
            shared->Complete(id, std::move(response));
        });
    }

    // Each pass takes the queued work, starts and cancels transfers, lets curl move data, finishes
    // what is done and then sleeps. The mutex is held only while the queues are swapped, so Send
    // does not wait for the network.
    void Run() {
        for (;;) {
            std::deque<Shared::Job> jobs;
            std::vector<RequestId> cancels;
            {
                std::lock_guard lock(shared->mutex);
                if (shared->stop) break;
                jobs.swap(shared->incoming);
                cancels.swap(shared->cancels);
            }
            // Jobs come before cancels. Both queues were taken under one lock, so a request sent
            // and cancelled before this pass is found in active and stopped; in the other order
            // its cancel would be spent and the transfer would run on.
            for (auto& job : jobs) Start(job.id, std::move(job.request));
            for (RequestId id : cancels) {
                auto it = active.find(id);
                if (it == active.end()) continue;  // not started or already done: Complete says Cancelled
                curl_multi_remove_handle(multi, it->second->easy);
                Post(id,
                     Failed(HttpResultKind::Cancelled, "the request was cancelled", it->second->request.url));
                active.erase(it);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                char* priv = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
                auto* t = reinterpret_cast<Transfer*>(priv);
                // Copied before the handle is removed, because the message does not survive
                // curl_multi_remove_handle.
                const CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, msg->easy_handle);
                Finish(*t, code);
                active.erase(t->id);
            }
            // Sleeps until there is socket activity, a wake-up or one second has passed. A wake-up
            // sent before the poll begins makes it return at once, so work queued after the swap
            // above is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // An easy handle has to leave the multi handle before it is cleaned up, which clearing the
        // map does.
        for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
        active.clear();  // unfinished downloads lose their temporary files; Complete never runs
    }

    // Appends to memory, or writes to the download file when there is one. Any return value other
    // than n makes curl end the transfer with CURLE_WRITE_ERROR.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->fd < 0) {
            t->response.body.append(data, n);
            return n;
        }
        size_t done = 0;
        // write may take only part of the data or be interrupted by a signal, so it is repeated
        // until all n bytes are stored.
        while (done < n) {
            ssize_t w = ::write(t->fd, data + done, n - done);
            if (w < 0) {
                if (errno == EINTR) continue;
                // Saved now, since errno may have changed by the time Finish reports it.
                t->writeError = fmt::format("cannot write {}: {}", t->tempPath, std::strerror(errno));
                return 0;
            }
            done += static_cast<size_t>(w);
        }
        return n;
    }

    // curl calls this once per header line, status line included. Lines without a colon, such as
    // the blank one that ends the head, are skipped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            t->response.headers.Clear();  // a new answer: after a redirect, or past a 100 Continue
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            t->response.headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        // Without a known length there is no share to report.
        if (dltotal <= 0) return 0;
        const float value = std::min(1.0f, static_cast<float>(dlnow) / static_cast<float>(dltotal));
        auto& p = *t->progress;
        // At most one report waiting on the main loop, and only for a visible step.
        if (value - p.lastPosted < 0.01f && !(value >= 1.0f && p.lastPosted < 1.0f)) return 0;
        // After a post at 0.50, a value of 0.505 is skipped and 0.51 is about the next to pass.
        // From 0.995 the step to 1.0 is smaller than 0.01 but still goes through, so the end is
        // not missed.
        p.latest = value;
        // A report is already waiting and will pick up the value just stored. lastPosted stays as
        // it was, so the next call compares against the last value really posted.
        if (p.posted.exchange(true)) return 0;
        p.lastPosted = value;
        MainThread::Post(
            [shared = t->shared, id = t->id, state = t->progress] { shared->Progress(id, state); });
        return 0;
    }

    // Checks the request, sets up curl and adds the transfer to the multi handle. Each failure is
    // answered through Post, so the caller hears of it on the main loop like any other outcome,
    // and the local Transfer frees whatever was set up so far.
    void Start(RequestId id, HttpRequest request) {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->request = std::move(request);
        t->shared = shared;
        const HttpRequest& r = t->request;

        auto invalid = [&](std::string why) {
            Post(id, Failed(HttpResultKind::InvalidRequest, std::move(why), r.url));
        };
        if (r.url.empty()) return invalid("no URL");
        // curl takes 0 as no time limit at all.
        if (r.timeout <= std::chrono::milliseconds::zero()) return invalid("the timeout must be positive");
        for (const auto& [name, value] : r.headers.Fields()) {
            if (!IsValidHeader(name, value)) return invalid(fmt::format("invalid header field '{}'", name));
        }
        const bool hasBody = !std::holds_alternative<std::monostate>(r.body);
        if (hasBody && (r.method == HttpMethod::Get || r.method == HttpMethod::Head)) {
            return invalid(fmt::format("a {} request has no body", ToString(r.method)));
        }

        t->easy = curl_easy_init();
        if (!t->easy) return Post(id, Failed(HttpResultKind::LocalError, "cannot make a transfer", r.url));
        CURL* e = t->easy;
        // Lets Run find the Transfer again from the handle in a finished message.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Only the web: a URL from a server's reply must not read local files or speak other protocols.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // curl must not use signals for its timeouts, as this runs on a thread of a larger
        // program.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Limits the whole transfer, body included. The same value is set for connecting, because
        // curl's own default limit would otherwise cut that phase short for a longer timeout.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeout.count()));
        // With no redirects allowed, a 302 comes back as an ordinary answer with its status. With
        // a limit of 3, a fourth redirect ends as HttpError.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Mirova");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

        switch (r.method) {
            case HttpMethod::Get:
                break;
            case HttpMethod::Head:
                curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
                break;
            case HttpMethod::Post:
                break;
            case HttpMethod::Delete:
                // Only replaces the method word, so a DELETE can carry one of the bodies set
                // below.
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
        }
        // A copy, so that a default Content-Type can be added without changing the request. A type
        // given by the caller wins.
        HttpHeaders headers = r.headers;
        if (const auto* form = std::get_if<UrlEncodedForm>(&r.body)) {
            const std::string encoded = form->Encode();
            // The size has to be set before COPYPOSTFIELDS, which copies that many bytes. Without
            // it curl would measure the data as a C string and stop at a zero byte. Setting the
            // fields also turns the request into a POST.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encoded.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, encoded.c_str());
            if (!headers.Has("Content-Type"))
                headers.Set("Content-Type", "application/x-www-form-urlencoded");
        } else if (const auto* raw = std::get_if<RawBody>(&r.body)) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(raw->data.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, raw->data.data());
            if (!headers.Has("Content-Type") && !raw->contentType.empty())
                headers.Set("Content-Type", raw->contentType);
        } else if (const auto* multipart = std::get_if<MultipartForm>(&r.body)) {
            // No Content-Type is added here: curl writes it itself, with the boundary it chose
            // between the parts.
            t->mime = curl_mime_init(e);
            for (const auto& part : multipart->Parts()) {
                curl_mimepart* p = curl_mime_addpart(t->mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.data.data(), part.data.size());
                if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
        } else if (r.method == HttpMethod::Post) {
            // A POST without a body still has to be sent as one, with length zero; otherwise curl
            // would fall back to GET.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, "");
        }
        // No waiting for "100 Continue" before sending a body.
        if (!headers.Has("Expect")) t->headerList = curl_slist_append(t->headerList, "Expect:");
        for (const auto& [name, value] : headers.Fields()) {
            // "Name;" is curl's way of sending a field with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            t->headerList = curl_slist_append(t->headerList, line.c_str());
        }
        // curl keeps the pointer and does not copy the list, so the Transfer owns it until the
        // end.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

        if (r.downloadPath) {
            const fs::path target = *r.downloadPath;
            const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
            DataFolders::EnsurePrivateDirectory(dir);
            // Placed next to the target so that the later rename stays within one file system. For
            // "movies/a.mp4" the name is "movies/.a.mp4.part-" and six characters that mkstemp
            // writes over the X's.
            t->tempPath = (dir / fmt::format(".{}.part-XXXXXX", target.filename().string())).string();
            t->fd = ::mkstemp(t->tempPath.data());
            if (t->fd < 0) {
                const std::string why =
                    fmt::format("cannot make a temporary file in {}: {}", dir.string(), std::strerror(errno));
                // No file was made, so the destructor must not try to delete one by this name.
                t->tempPath.clear();
                return Post(id, Failed(HttpResultKind::LocalError, why, r.url));
            }
        }

        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            return Post(id, Failed(HttpResultKind::LocalError, "cannot start the transfer", r.url));
        }
        // Ids are not reused, so the entry is new. From here on Run decides when the transfer is
        // destroyed.
        active.emplace(id, std::move(t));
    }

    // Turns curl's result into the response, stores the download, runs the worker step and posts.
    // The order matters: the worker step sees a response whose file is already in place, and an
    // error in either step still changes the result before it is sent.
    void Finish(Transfer& t, CURLcode code) {
        HttpResponse& response = t.response;
        // Stays 0 when no answer arrived.
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // After redirects this is the last address, not the one asked for.
        if (char* url = nullptr; curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url) {
            response.url = url;
        } else {
            response.url = t.request.url;
        }
        response.result = Classify(code);
        if (code != CURLE_OK) {
            // The most precise text wins: the failed write, then curl's message for this transfer,
            // then its general text for the code.
            response.error = !t.writeError.empty() ? t.writeError
                             : t.errorBuffer[0]    ? std::string(t.errorBuffer)
                                                   : std::string(curl_easy_strerror(code));
        } else if (status >= 400) {
            response.result = HttpResultKind::HttpError;
            response.error = fmt::format("HTTP status {}", status);
        }

        if (t.fd >= 0) FinishDownload(t);

        if (response.Ok() && t.request.onWorkerDone) {
            // Runs on the worker thread, so other transfers wait while it works. An exception that
            // left the thread would end the program, hence both handlers.
            try {
                t.request.onWorkerDone(response);
            } catch (const std::exception& ex) {
                response.result = HttpResultKind::LocalError;
                response.error = ex.what();
            } catch (...) {
                response.result = HttpResultKind::LocalError;
                response.error = "the worker step failed";
            }
        }
        Post(t.id, std::move(response));
    }

    // The good file is replaced only by a whole, successful body.
    void FinishDownload(Transfer& t) {
        HttpResponse& response = t.response;
        const fs::path target = *t.request.downloadPath;
        if (response.Ok()) {
            // The data is flushed before the rename, so that after a crash the target name does
            // not stand for a file with missing content. Both calls run before their results are
            // tested, so the descriptor is closed on failure too.
            const bool synced = ::fsync(t.fd) == 0;
            const bool closed = ::close(t.fd) == 0;
            t.fd = -1;
            if (!synced || !closed || ::rename(t.tempPath.c_str(), target.c_str()) != 0) {
                response.result = HttpResultKind::LocalError;
                response.error =
                    fmt::format("cannot store the download as {}: {}", target.string(), std::strerror(errno));
                t.DropTemp();
                return;
            }
            // The file now lives under its final name; an empty path keeps DropTemp away from it.
            t.tempPath.clear();
            response.file = target;
            return;
        }
        if (response.result == HttpResultKind::HttpError) {
            // Keep the start of the error page for the caller, as a request into memory would.
            char buf[4096];
            ::lseek(t.fd, 0, SEEK_SET);
            ssize_t n;
            // Starts from the beginning after the seek above. Sixteen full reads of 4096 bytes
            // reach the limit of 65536 exactly; after a shorter read the last one may pass it, and
            // the line below cuts the surplus.
            while (response.body.size() < kErrorBodyLimit && (n = ::read(t.fd, buf, sizeof buf)) > 0) {
                response.body.append(buf, static_cast<size_t>(n));
            }
            if (response.body.size() > kErrorBodyLimit) response.body.resize(kErrorBodyLimit);
        }
        t.DropTemp();
    }
};

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {
    GlobalInit();
    // Starts the thread, so curl's global setup has to be done by now.
    worker_ = std::make_unique<Worker>(shared_);
}

HttpClient::~HttpClient() {
    // Joins the worker first. No further completion can be posted after that, so the entries still
    // pending are those without one or with one waiting in the main loop's queue.
    worker_.reset();
    // Whatever had not completed hears Cancelled on the next drain of the main loop.
    std::lock_guard lock(shared_->mutex);
    shared_->incoming.clear();
    // Complete removes the entry on its first call, so a request with two posted completions runs
    // its callback once.
    for (auto& [id, entry] : shared_->pending) {
        // A completion the worker posted already runs first and wins.
        MainThread::Post([shared = shared_, id = id] {
            shared->Complete(id, Failed(HttpResultKind::Cancelled, "the HTTP client shut down"));
        });
    }
}

// Made on first use, which also starts its worker thread.
HttpClient& HttpClient::Default() {
    static HttpClient client;
    return client;
}

// Returns at once; the callback runs later on the main loop, even when the request is invalid.
HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback onComplete) {
    Shared::Entry entry;
    entry.callback = std::move(onComplete);
    entry.owner = std::move(request.owner);
    entry.onProgress = std::move(request.onProgress);
    request.owner.Reset();
    request.onProgress = nullptr;
    // One lock covers both insertions, so the worker cannot take a job before its pending entry
    // exists.
    std::lock_guard lock(shared_->mutex);
    const RequestId id = shared_->nextId++;
    shared_->pending.emplace(id, std::move(entry));
    shared_->incoming.push_back({id, std::move(request)});
    shared_->WakeLocked();
    return id;
}

// Wraps Send in a task. The task is canceled when the token asked for it or the owner is gone. A
// request cancelled in another way, such as CancelAll or shutdown, completes normally with a
// Cancelled response.
Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, CancellationToken token) {
    TaskCompletionSource<HttpResponse> completion;
    Task<HttpResponse> task = completion.GetTask();
    if (token.IsCancellationRequested()) {
        completion.SetCanceled();
        return task;
    }
    // The owner is checked here rather than by Complete, so the awaiting task is canceled instead
    // of being left suspended for ever.
    Ref<Object> owner = std::move(request.owner);
    request.owner.Reset();
    // Shared because the callback needs the registration, which is made only after Send has
    // returned the id. Zero means there is nothing to unregister.
    auto registration = std::make_shared<int>(0);
    const RequestId id = Send(std::move(request), [completion, owner, token,
                                                   registration](const HttpResponse& r) mutable {
        if (*registration) token.Unregister(*registration);
        if (owner.Expired() || (r.result == HttpResultKind::Cancelled && token.IsCancellationRequested())) {
            completion.SetCanceled();
        } else {
            completion.SetResult(r);
        }
    });
    if (token.CanBeCanceled()) {
        *registration = token.Register([shared = std::weak_ptr<Shared>(shared_), id] {
            if (auto s = shared.lock()) {
                std::lock_guard lock(s->mutex);
                s->CancelLocked(id);
            }
        });
    }
    return task;
}

// Only asks for the cancellation. The callback follows later from Complete, with Cancelled as its
// result.
bool HttpClient::Cancel(RequestId id) {
    std::lock_guard lock(shared_->mutex);
    return shared_->CancelLocked(id);
}

void HttpClient::CancelAll() {
    std::lock_guard lock(shared_->mutex);
    // CancelLocked marks entries without erasing them, so the loop stays valid.
    for (auto& [id, entry] : shared_->pending) shared_->CancelLocked(id);
}

// Cancelled requests count until their completion has run on the main loop.
std::size_t HttpClient::PendingCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending.size();
}

}  // namespace engine::net
