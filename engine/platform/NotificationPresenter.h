#pragma once

#include <memory>
#include <string>

#include "engine/platform/LocalNotification.h"

namespace engine {

// Puts a due notification in front of the user and takes it away again.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual const char* Name() const = 0;
    virtual void Show(int id, const NotificationChannel& channel, const LocalNotification& notification) = 0;
    virtual void Close(int id) = 0;
};

// When no notification service answers: the notification goes to the log.
class LogNotificationPresenter : public NotificationPresenter {
public:
    const char* Name() const override { return "log"; }
    void Show(int id, const NotificationChannel& channel, const LocalNotification& notification) override;
    void Close(int id) override;
};

}  // namespace engine
