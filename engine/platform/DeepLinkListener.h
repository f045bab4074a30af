#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keeps the app to one instance per user and hands links from a later start to the running
// one, over a local socket (AF_UNIX) in a folder only the user can enter (0700; the socket
// 0600, and only peers of our own user are heard). Whoever holds the lock file next to the
// socket is the running instance, so a socket left by a crash is simply replaced.
//
// Protocol: the client sends the link and a newline; the listener answers "ok\n" when it took
// the link, "refused\n" when it is not a link for the app.
class DeepLinkListener {
public:
    enum class SendResult { Delivered, Refused, NoInstance, Failed };

    // $XDG_RUNTIME_DIR/mirova/deeplink.sock, or the private temporary folder's when the
    // runtime folder is not set.
    static std::filesystem::path DefaultSocketPath();

    // Starts listening at `socketPath` if no other instance does. Received links that pass
    // DeepLinks::Check are posted to DeepLinks::Deliver on the main loop. nullptr when
    // another instance holds the socket (*otherInstance = true) or on failure (*error).
    static std::unique_ptr<DeepLinkListener> Claim(const std::filesystem::path& socketPath,
                                                   bool* otherInstance, std::string* error = nullptr);

    // Hands `url` to the instance listening at `socketPath`.
    static SendResult Send(const std::filesystem::path& socketPath, std::string_view url,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

    // A start of the app: claims the socket, or hands `launchUrl` (if any) to the instance that
    // holds it. `listener` is set for the instance that goes on running.
    struct StartResult {
        std::unique_ptr<DeepLinkListener> listener;
        bool handedOff = false;          // another instance runs; this one should end
        std::optional<SendResult> sent;  // what became of launchUrl when handed off
        std::string error;
    };
    static StartResult Start(const std::filesystem::path& socketPath,
                             const std::optional<std::string>& launchUrl);

    ~DeepLinkListener();
    DeepLinkListener(const DeepLinkListener&) = delete;
    DeepLinkListener& operator=(const DeepLinkListener&) = delete;

    const std::filesystem::path& SocketPath() const { return socketPath_; }
    int LinksReceived() const;

private:
    struct Impl;
    explicit DeepLinkListener(std::unique_ptr<Impl> impl, std::filesystem::path path);
    std::unique_ptr<Impl> impl_;
    std::filesystem::path socketPath_;
};

const char* ToString(DeepLinkListener::SendResult result);

}  // namespace engine
