#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/NotificationPresenter.h"

namespace engine {

// Desktop notifications through libnotify. The D-Bus calls block, so they run in order on a
// thread of the presenter's own; Show and Close return at once.
class LibnotifyPresenter : public NotificationPresenter {
public:
    // A presenter when a notification service answers on the session bus within `timeout`;
    // nullptr when there is no session bus or nobody serves notifications on it. Never starts
    // a bus of its own.
    static std::unique_ptr<LibnotifyPresenter> Connect(const std::string& appName,
                                                       std::chrono::milliseconds timeout);
    ~LibnotifyPresenter() override;

    const char* Name() const override { return "libnotify"; }
    void Show(int id, const NotificationChannel& channel, const LocalNotification& notification) override;
    void Close(int id) override;
    // Waits until every Show and Close so far has reached the service (or failed).
    void Flush();

private:
    struct Worker;
    explicit LibnotifyPresenter(std::unique_ptr<Worker> worker);
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
