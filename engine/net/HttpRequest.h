#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpHeaders.h"

namespace engine::net {

struct HttpResponse;

enum class HttpMethod { Get, Head, Post, Delete };

// A body sent as it is, with its content type.
struct RawBody {
    std::string data;
    std::string contentType;
};

// One HTTP request: what to send, where the answer goes, and who it belongs to.
struct HttpRequest {
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    HttpMethod method = HttpMethod::Get;
    std::string url;  // http or https only
    HttpHeaders headers;
    std::variant<std::monostate, UrlEncodedForm, MultipartForm, RawBody> body;
    // For the whole request, connecting included. Every request has one.
    std::chrono::milliseconds timeout = kDefaultTimeout;
    int maxRedirects = 10;  // 0: a redirect is returned as it is
    // Download to this file instead of into memory: written to a temporary file in the same
    // folder and renamed over it only when the whole body arrived with a success status.
    std::optional<std::filesystem::path> downloadPath;
    // When set, the request completes without calling back once this object is destroyed.
    Ref<Object> owner;
    // Download progress 0..1, on the main loop; 1 is always reported before a success.
    std::function<void(float)> onProgress;
    // Runs on the worker thread after a successful transfer, before the completion goes to the main
    // loop: the place for work too heavy for a frame (decoding an image downloaded for a texture),
    // which leaves its result in HttpResponse::payload. It must not touch engine objects. If it
    // throws, the response becomes a LocalError with the exception's text.
    std::function<void(HttpResponse&)> onWorkerDone;

    static HttpRequest Get(std::string url);
    static HttpRequest Head(std::string url);
    static HttpRequest Delete(std::string url);
    static HttpRequest Post(std::string url, UrlEncodedForm form);
    static HttpRequest Post(std::string url, MultipartForm form);
    static HttpRequest Post(std::string url, std::string data, std::string contentType);

    HttpRequest& SetHeader(std::string_view name, std::string_view value) {
        headers.Set(name, value);
        return *this;
    }
    HttpRequest& SetTimeout(std::chrono::milliseconds t) {
        timeout = t;
        return *this;
    }
    HttpRequest& DownloadTo(std::filesystem::path file) {
        downloadPath = std::move(file);
        return *this;
    }
    HttpRequest& BindTo(Ref<Object> o) {
        owner = std::move(o);
        return *this;
    }
    HttpRequest& OnProgress(std::function<void(float)> fn) {
        onProgress = std::move(fn);
        return *this;
    }
};

const char* ToString(HttpMethod method);

}  // namespace engine::net
