/*
 * Shows desktop notifications by queueing closures from the caller's thread to one worker thread,
 * which makes the libnotify calls. Connect first asks the bus whether a notification service
 * answers and starts the worker only then. Show and Close post jobs that run in the order they
 * were posted, and Flush blocks until the queue is drained. The queue and its two flags are
 * guarded by the mutex, while the GLib context, the bus connection and the map of shown
 * notifications belong to the worker and need no lock.
 */
#include "engine/platform/LibnotifyPresenter.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/SessionBus.h"

namespace engine {

namespace {

// True when something on the bus answers as the notification service.
bool ServiceAnswers(unsigned timeoutMs) {
    // Any outcome other than Answered counts as no service, which makes Connect return nullptr.
    return SessionBus::Ask("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "GetServerInformation", "(ssss)",
                           timeoutMs) == SessionBus::Answer::Answered;
}

}  // namespace

struct LibnotifyPresenter::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    // Signalled each time the worker finishes a job and looks for the next; Flush waits on it.
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    // True from the moment a job is taken off the queue until it has finished, so an empty queue
    // alone does not mean the work is done.
    bool busy = false;
    bool stop = false;
    std::thread thread;
    // Owned by the thread:
    GMainContext* context = nullptr;
    GDBusConnection* bus = nullptr;
    // Holds one reference per entry, released when the entry is replaced, closed or dropped at
    // shutdown.
    std::map<int, NotifyNotification*> shown;

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void Run(std::string appName) {
        context = g_main_context_new();
        // GLib delivers asynchronous D-Bus callbacks to the thread-default context, so this
        // private one must be in place before the bus and libnotify are first used on this thread.
        g_main_context_push_thread_default(context);
        // libnotify talks over the shared session connection. Hold it ourselves and keep it
        // from ending the process when the bus goes away: losing notifications must not
        // take the app down.
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
        notify_init(appName.c_str());
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                busy = false;
                idle.notify_all();
                wake.wait(lock, [&] { return stop || !jobs.empty(); });
                // Leaves only when the queue is empty, so jobs posted before the destructor set
                // stop still run.
                if (jobs.empty()) break;
                job = std::move(jobs.front());
                jobs.pop_front();
                busy = true;
            }
            // Runs without the lock, so callers can keep posting while a D-Bus call blocks.
            job();
            // Handles the events that are already pending, without waiting for new ones.
            while (g_main_context_iteration(context, FALSE)) {
            }
        }
        // Shown notifications stay on the desktop, as they do on a phone when the app ends.
        for (auto& [id, n] : shown) g_object_unref(n);
        shown.clear();
        notify_uninit();
        while (g_main_context_iteration(context, FALSE)) {
        }
        if (bus) g_object_unref(bus);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }
};

std::unique_ptr<LibnotifyPresenter> LibnotifyPresenter::Connect(const std::string& appName,
                                                                std::chrono::milliseconds timeout) {
    // A timeout of zero or less becomes 1 ms; without the clamp, -5 would turn into a huge
    // unsigned value.
    if (!ServiceAnswers(static_cast<unsigned>(std::max<long long>(1, timeout.count())))) return nullptr;
    auto worker = std::make_unique<Worker>();
    // The thread keeps a raw pointer. The Worker stays at the same heap address when its owner is
    // moved into the presenter, and the destructor joins before it is freed.
    worker->thread = std::thread([w = worker.get(), appName] { w->Run(appName); });
    return std::unique_ptr<LibnotifyPresenter>(new LibnotifyPresenter(std::move(worker)));
}

LibnotifyPresenter::LibnotifyPresenter(std::unique_ptr<Worker> worker) : worker_(std::move(worker)) {}

// Blocks until the remaining jobs have run and the thread has ended.
LibnotifyPresenter::~LibnotifyPresenter() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_one();
    worker_->thread.join();
}

void LibnotifyPresenter::Show(int id, const NotificationChannel& channel,
                              const LocalNotification& notification) {
    Worker* w = worker_.get();
    // The channel and notification are captured by copy because the caller's references may be
    // gone when the job runs.
    w->Post([w, id, channel, notification] {
        NotifyNotification* n =
            notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
        notify_notification_set_urgency(n, channel.importance >= NotificationImportance::Default
                                               ? NOTIFY_URGENCY_NORMAL
                                               : NOTIFY_URGENCY_LOW);
        notify_notification_set_hint_string(n, "x-mirova-channel", channel.id.c_str());
        GError* error = nullptr;
        // On failure the new object is released and the map is left alone, so an earlier
        // notification under this id can still be closed.
        if (!notify_notification_show(n, &error)) {
            Log::Warning("notification {} not shown: {}", id,
                         error && error->message ? error->message : "unknown");
            if (error) g_error_free(error);
            g_object_unref(n);
            return;
        }
        // Overwriting the pointer alone would leak the reference held for an earlier notification
        // with the same id.
        if (auto it = w->shown.find(id); it != w->shown.end()) g_object_unref(it->second);
        w->shown[id] = n;
    });
}

void LibnotifyPresenter::Close(int id) {
    Worker* w = worker_.get();
    w->Post([w, id] {
        auto it = w->shown.find(id);
        // An id that was never shown, failed to show or is already closed is ignored.
        if (it == w->shown.end()) return;
        GError* error = nullptr;
        if (!notify_notification_close(it->second, &error)) {
            Log::Warning("notification {} not closed: {}", id,
                         error && error->message ? error->message : "unknown");
            if (error) g_error_free(error);
        }
        // The entry goes even when the service reported an error, so a second Close for this id
        // does nothing.
        g_object_unref(it->second);
        w->shown.erase(it);
    });
}

void LibnotifyPresenter::Flush() {
    std::unique_lock lock(worker_->mutex);
    // Taking a job and setting busy happen under one lock, so this cannot slip through between the
    // two. Calling Flush from inside a job would wait forever, since busy stays true until that
    // job returns.
    worker_->idle.wait(lock, [&] { return worker_->jobs.empty() && !worker_->busy; });
}

}  // namespace engine
