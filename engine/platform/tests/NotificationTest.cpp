/*
 * Tests local notifications from scheduling to display, first with a recording presenter and a
 * clock set by hand, then without a notification service, and last over a real D-Bus connection.
 * In the fixture a test sends notifications, moves now_ and steps frames; what the service shows
 * or closes lands in shown_ and closed_. For the bus test, PrivateBus starts a daemon, its address
 * goes into the environment, and FakeNotificationServer claims the notification name on its own
 * thread before the service sends anything. Calls recorded by that thread are read back through
 * WaitFor, because they arrive independently of the frames.
 */
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LibnotifyPresenter.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/tests/PlatformTestSupport.h"
#include "engine/testing/HeadlessApp.h"

// Handed to posix_spawnp so that the daemon inherits this process's environment; POSIX leaves the
// declaration to the program.
extern char** environ;

namespace engine {
namespace {

using namespace std::chrono_literals;
using platformtest::ScopedEnv;
using platformtest::TempDir;
using platformtest::WriteText;
using Clock = std::chrono::system_clock;

// Shows nothing; remembers what it was asked to show and close.
class RecordingPresenter : public NotificationPresenter {
public:
    struct Shown {
        int id;
        std::string channel;
        std::string title;
        std::string text;
        int number;
    };
    // Both lists belong to the test. The presenter itself is moved into the service, so these
    // pointers are how a test gets at the results.
    std::vector<Shown>* shown;
    std::vector<int>* closed;
    RecordingPresenter(std::vector<Shown>* s, std::vector<int>* c) : shown(s), closed(c) {}
    const char* Name() const override { return "recording"; }
    void Show(int id, const NotificationChannel& channel, const LocalNotification& n) override {
        shown->push_back({id, channel.id, n.title, n.text, n.number});
    }
    void Close(int id) override { closed->push_back(id); }
};

const NotificationChannel kChannel{"org.mirova.app.news", "ミロヴァ",
                                   "ミロヴァに関する様々な情報をお届けします", NotificationImportance::High};

class NotificationTest : public ::testing::Test {
protected:
    // The clock lambda reads now_ at each call, so a test moves time by assigning to now_. The
    // presenter is replaced here, before a test can send anything, so nothing reaches a real
    // desktop.
    NotificationTest() {
        service_.SetWallClock([this] { return now_; });
        service_.SetPresenter(std::make_unique<RecordingPresenter>(&shown_, &closed_));
        service_.RegisterChannel(kChannel);
    }

    // Builds a complete notification in which just the date and title vary. The fixed values, such
    // as number 3 and the icon names, are compared again after sending and delivery.
    LocalNotification At(Clock::time_point when, std::string title = "お知らせ") {
        LocalNotification n;
        n.title = std::move(title);
        n.text = "新しいイベントが始まりました";
        n.smallIcon = "icon_small";
        n.largeIcon = "icon_large";
        n.fireTime = when;
        n.number = 3;
        return n;
    }

    // Keeps the notification permission question out of the way unless a test asks it.
    ScopedDeviceProfile device_{DeviceProfile{}};
    // A fixed starting point makes the due dates independent of the machine's clock.
    Clock::time_point now_ = Clock::from_time_t(1'800'000'000);
    // Declared ahead of service_, so the app exists by the time NotificationService::Current() is
    // called.
    testing::HeadlessApp app_;
    NotificationService& service_ = NotificationService::Current();
    std::vector<RecordingPresenter::Shown> shown_;
    std::vector<int> closed_;
};

TEST_F(NotificationTest, ChannelsAreKeptWithTheirSettings) {
    EXPECT_EQ(service_.GetChannel("org.mirova.app.news"), kChannel);
    EXPECT_FALSE(service_.GetChannel("other"));
    // Registering an id a second time replaces its settings; it is neither refused nor kept beside
    // the first.
    service_.RegisterChannel({"org.mirova.app.news", "renamed", "", NotificationImportance::Low});
    EXPECT_EQ(service_.GetChannel("org.mirova.app.news")->name, "renamed");
}

TEST_F(NotificationTest, IsDeliveredWhenTheWallClockReachesItsDate) {
    int id = service_.SendNotification(At(now_ + 1h), kChannel.id);
    // Accepted notifications have positive ids; a refusal gives -1.
    ASSERT_GT(id, 0);
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    EXPECT_EQ(service_.Find(id)->smallIcon, "icon_small");

    app_.StepFrames(5);  // frames pass, the date has not come
    EXPECT_TRUE(shown_.empty());

    now_ += 59min;
    app_.StepFrames(1);
    EXPECT_TRUE(shown_.empty());

    // This reaches exactly 60 minutes after the start, the date itself. Nothing came at 59
    // minutes, so the comparison has to include equality.
    now_ += 1min;
    app_.StepFrames(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].id, id);
    EXPECT_EQ(shown_[0].channel, kChannel.id);
    EXPECT_EQ(shown_[0].title, "お知らせ");
    EXPECT_EQ(shown_[0].number, 3);
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);

    // Further frames run with the clock still at the due date, which would show a delivery that
    // repeats.
    app_.StepFrames(3);
    EXPECT_EQ(shown_.size(), 1u);  // once only
}

TEST_F(NotificationTest, ADateInThePastIsKeptAsGivenAndDueAtOnce) {
    int id = service_.SendNotification(At(now_ - 24h), kChannel.id);
    // The past date is not moved up to the present, and sending does not deliver: the status stays
    // Scheduled until a frame runs.
    EXPECT_EQ(service_.Find(id)->fireTime, now_ - 24h);
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    app_.StepFrames(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
}

TEST_F(NotificationTest, SeveralDueInOneFrameAreAllShown) {
    int a = service_.SendNotification(At(now_ + 2min, "a"), kChannel.id);
    int b = service_.SendNotification(At(now_ + 1min, "b"), kChannel.id);
    int c = service_.SendNotification(At(now_ + 3h, "c"), kChannel.id);
    // Five minutes pass the dates of a (2 minutes) and b (1 minute) but not that of c (3 hours).
    now_ += 5min;
    app_.StepFrames(1);
    ASSERT_EQ(shown_.size(), 2u);
    // The expected order is that of sending, a before b, although b was due earlier.
    EXPECT_EQ(service_.DisplayedIds(), (std::vector<int>{a, b}));
    EXPECT_EQ(service_.ScheduledIds(), (std::vector<int>{c}));
}

TEST_F(NotificationTest, ACancelledNotificationNeverComes) {
    int keep = service_.SendNotification(At(now_ + 1min, "keep"), kChannel.id);
    int drop = service_.SendNotification(At(now_ + 1min, "drop"), kChannel.id);
    service_.CancelScheduledNotification(drop);
    // A cancelled id is forgotten altogether, so it reads the same as one that was never given
    // out.
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(drop), NotificationStatus::Unknown);
    now_ += 2min;
    app_.StepFrames(1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].id, keep);
    service_.CancelScheduledNotification(12345);  // unknown ids are no error
}

TEST_F(NotificationTest, ClearingCancelsTheScheduleAndTakesAwayWhatIsShown) {
    // A date equal to now_ is already due, so both are on display after a single frame.
    int shownA = service_.SendNotification(At(now_), kChannel.id);
    int shownB = service_.SendNotification(At(now_), kChannel.id);
    app_.StepFrames(1);
    int pending = service_.SendNotification(At(now_ + 1h), kChannel.id);

    service_.CancelAllScheduledNotifications();
    service_.CancelAllDisplayedNotifications();

    // The presenter is asked to close the two that were shown, in order. The pending one never
    // reached it, so cancelling that one causes no Close call.
    EXPECT_EQ(closed_, (std::vector<int>{shownA, shownB}));
    for (int id : {shownA, shownB, pending})
        EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Unknown);
    // Goes past the date of the pending one, which would now appear if its cancellation had merely
    // hidden it.
    now_ += 2h;
    app_.StepFrames(1);
    EXPECT_EQ(shown_.size(), 2u);  // nothing more came
    // The list of displayed ids is empty by now, so a second clearing must not close the same ids
    // again.
    service_.CancelAllDisplayedNotifications();
    EXPECT_EQ(closed_.size(), 2u);
}

TEST_F(NotificationTest, AnUnregisteredChannelIsRefused) {
    // The due date is now, so a notification that had been queued in spite of the refusal would
    // show up on the next frame.
    EXPECT_EQ(service_.SendNotification(At(now_), "no.such.channel"), -1);
    EXPECT_EQ(app_.Logs().Count(LogLevel::Error, "not registered"), 1);
    app_.StepFrames(1);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(NotificationTest, Android13ShowsNothingWithoutTheNotificationPermission) {
    DeviceProfile android;
    android.platform = PlatformKind::Android;
    android.androidSdkLevel = 33;
    android.permissions["notifications"] = PermissionAnswer::Denied;
    // Takes the place of the fixture's default profile for the rest of this test.
    ScopedDeviceProfile device(android);
    int id = service_.SendNotification(At(now_), kChannel.id);
    app_.StepFrames(1);
    EXPECT_TRUE(shown_.empty());
    // Without the permission the notification is dropped when due, not held back. That is also why
    // the count after the grant is 1 and not 2.
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Unknown);

    DeviceProfile::UpdateCurrent(
        [](DeviceProfile& p) { p.permissions["notifications"] = PermissionAnswer::Granted; });
    id = service_.SendNotification(At(now_), kChannel.id);
    app_.StepFrames(1);
    EXPECT_EQ(shown_.size(), 1u);

    // Before 13 there is no such permission and notifications are simply allowed.
    DeviceProfile::UpdateCurrent([](DeviceProfile& p) {
        // One level below 33, with the answer still Denied, so that the level alone explains why
        // the notification is shown.
        p.androidSdkLevel = 32;
        p.permissions["notifications"] = PermissionAnswer::Denied;
    });
    service_.SendNotification(At(now_), kChannel.id);
    app_.StepFrames(1);
    EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(NotificationTest, OldAndroidCannotTellTheStatus) {
    DeviceProfile android;
    android.platform = PlatformKind::Android;
    android.androidSdkLevel = 22;
    ScopedDeviceProfile device(android);
    int id = service_.SendNotification(At(now_ + 1h), kChannel.id);
    // Below this level the query gives Unavailable even for a notification that is still waiting,
    // where the other tests get Scheduled.
    EXPECT_EQ(service_.CheckScheduledNotificationStatus(id), NotificationStatus::Unavailable);
}

TEST(NotificationServiceTest, WithoutANotificationServiceTheyGoToTheLog) {
    TempDir runtime;
    // Both routes to a session bus are closed: the address variable is removed, and the runtime
    // folder, where GDBus would look for a socket named bus, is an empty one.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.Path().string());
    ScopedDeviceProfile device{DeviceProfile{}};
    testing::HeadlessApp app;
    auto& service = NotificationService::Current();
    service.RegisterChannel(kChannel);
    LocalNotification n;
    n.title = "ログに届く";
    n.text = "本文";
    // This test sets no clock of its own, so the date is taken from the system clock, one second
    // back, to be due at the first frame.
    n.fireTime = Clock::now() - 1s;
    int id = service.SendNotification(n, kChannel.id);
    app.StepFrames(1);
    EXPECT_STREQ(service.Presenter().Name(), "log");
    EXPECT_TRUE(app.Logs().Contains("ログに届く: 本文"));
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
}

TEST(NotificationServiceTest, ABusAddressWithNobodyThereMeansNoPresenter) {
    TempDir tmp;
    // The address is well formed but nothing listens at the path, so connecting fails and the
    // expected result is a null pointer.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (tmp / "nobody").string());
    EXPECT_EQ(LibnotifyPresenter::Connect("test", 2000ms), nullptr);
}

// A private session bus with a notification service of our own on it, to see what libnotify
// really sends.
class FakeNotificationServer {
public:
    // One received method call. The texts are filled for Notify alone; id is the one given out for
    // Notify or the one to close for CloseNotification, and 0 for other methods.
    struct Call {
        std::string method;
        std::string summary;
        std::string body;
        std::string channel;
        guint32 id = 0;
    };

    // Returns once Run has reported success or failure, or after 5 seconds; the caller must check
    // Ready(). The thread starts in the body, when the mutex, condition and flags it uses are
    // already constructed. The predicate also covers a report that comes before the wait begins.
    explicit FakeNotificationServer(std::string address) : address_(std::move(address)) {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [&] { return ready_ || failed_; });
    }
    ~FakeNotificationServer() {
        // The flag must be set before the wakeup. The other way round, the loop could wake, find
        // stop_ still false and block again, and join would hang.
        stop_ = true;
        if (GMainContext* c = context_.load()) g_main_context_wakeup(c);
        // The thread uses the members of this object, so it has to end before they are destroyed.
        thread_.join();
    }
    bool Ready() {
        std::lock_guard lock(mutex_);
        return ready_;
    }
    // Waits (bounded: a real bus is involved) until `n` calls of `method` have arrived.
    std::vector<Call> WaitFor(const std::string& method, std::size_t n) {
        std::unique_lock lock(mutex_);
        // On a timeout the calls that did arrive are returned, so the result can be shorter than n
        // and callers check its size before indexing.
        changed_.wait_for(lock, 5s, [&] { return Matching(method).size() >= n; });
        return Matching(method);
    }

private:
    // Reads calls_ without locking; the caller must hold mutex_. It returns copies, which stay
    // valid after the lock is released.
    std::vector<Call> Matching(const std::string& method) {
        std::vector<Call> out;
        for (auto& c : calls_)
            if (c.method == method) out.push_back(c);
        return out;
    }

    // Runs on the server thread, inside the loop of Run. It answers the call first and then
    // records it under the lock, waking WaitFor.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<FakeNotificationServer*>(data);
        std::string m = method;
        Call call{m, {}, {}, {}, 0};
        if (m == "Notify") {
            const gchar *app, *icon, *summary, *body;
            guint32 replaces;
            GVariant *actions, *hints;
            gint32 timeout;
            // The "&s" parts point into params and are copied into the Call below. The "@" parts
            // are new references, which is why actions and hints are released here.
            g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                          &hints, &timeout);
            call.summary = summary;
            call.body = body;
            const gchar* channel = nullptr;
            // Without the hint, channel stays empty. The string is borrowed from hints, so it is
            // copied before hints is released.
            if (g_variant_lookup(hints, "x-mirova-channel", "&s", &channel)) call.channel = channel;
            g_variant_unref(actions);
            g_variant_unref(hints);
            // The counter starts at 100, so the first id is 101. The client has to send this id
            // back to close the notification. Just the server thread touches the counter, so it
            // needs no lock.
            call.id = ++self->nextId_;
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", call.id));
        } else if (m == "CloseNotification") {
            g_variant_get(params, "(u)", &call.id);
            // The method has no output arguments, but a reply is still owed to a caller that waits
            // for one.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "fake", "test", "1", "1.2"));
        } else if (m == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       m.c_str());
        }
        // The client may have its reply before the call is in the list, so a test must use WaitFor
        // and not assume the entry is there.
        std::lock_guard lock(self->mutex_);
        self->calls_.push_back(call);
        self->changed_.notify_all();
    }

    // Thread body: connects, exports the object, claims the name, reports the outcome, then serves
    // calls until stop_ is set. Each step runs only if the ones before it succeeded, and the
    // cleanup at the end serves both outcomes.
    void Run() {
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' "
            "direction='out'/>"
            "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
            "</interface></node>";
        GMainContext* context = g_main_context_new();
        // GDBus delivers method calls in the context that is the thread's default at registration.
        // It must be pushed before connecting and registering, or OnCall would not run from the
        // loop below.
        g_main_context_push_thread_default(context);
        // The message bus flag makes GDBus introduce itself to the daemon, which a client must do
        // before it can claim a name.
        GDBusConnection* c = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
        bool ok = c && node;
        if (ok) {
            // A bus that goes away must not take the test process with it.
            g_dbus_connection_set_exit_on_close(c, FALSE);
            static const GDBusInterfaceVTable vtable = {
                &FakeNotificationServer::OnCall, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so a call that arrives as
            // soon as the name is owned finds a handler. Registration returns 0 on failure.
            ok = g_dbus_connection_register_object(c, "/org/freedesktop/Notifications", node->interfaces[0],
                                                   &vtable, this, nullptr, nullptr) > 0;
        }
        if (ok) {
            GVariant* reply = g_dbus_connection_call_sync(
                c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            // Stays 0 if the request fails and there is no reply, which counts as failure below.
            guint32 code = 0;
            if (reply) {
                g_variant_get(reply, "(u)", &code);
                g_variant_unref(reply);
            }
            ok = code == 1;  // the primary owner
        }
        // Published before the result is announced, so once the constructor sees ready_ the
        // destructor can find the context to wake.
        context_ = context;
        {
            // The two flags change together under the lock, so the waiting constructor sees one of
            // them set, whichever way the setup went.
            std::lock_guard lock(mutex_);
            ready_ = ok;
            failed_ = !ok;
            changed_.notify_all();
        }
        while (ok && !stop_) g_main_context_iteration(context, TRUE);
        // Also reached when connecting or parsing failed, hence the null checks here and for node.
        if (c) {
            g_dbus_connection_close_sync(c, nullptr, nullptr);
            g_object_unref(c);
        }
        if (node) g_dbus_node_info_unref(node);
        // Cleared before the reference is dropped, so that a destructor that comes later finds
        // null and skips the wakeup.
        context_ = nullptr;
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::string address_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool failed_ = false;
    std::vector<Call> calls_;
    guint32 nextId_ = 100;
    // Written by the server thread and read by the destructor on the test's thread, without
    // mutex_.
    std::atomic<GMainContext*> context_{nullptr};
    std::atomic<bool> stop_{false};
};

// dbus-daemon on a socket in a temporary folder, with a configuration of our own.
class PrivateBus {
public:
    // Starts the daemon and waits up to 5 seconds for its address. On failure Address() stays
    // empty instead of an exception being thrown, and the test skips itself.
    explicit PrivateBus(const TempDir& dir) {
        const std::string socket = (dir / "bus").string();
        const std::string config = (dir / "bus.conf").string();
        // The policy lets a client own any name and send to any destination; the fake server needs
        // the first to claim the notification name, and the presenter needs the second to call it.
        WriteText(config,
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:path=" +
                      socket +
                      "</listen>"
                      "<auth>EXTERNAL</auth><policy context=\"default\">"
                      "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                      "<allow own=\"*\"/></policy></busconfig>\n");
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe, through which the printed address comes
        // back.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its chatter is not ours
        // Kept in a variable because argv holds a pointer into it until the spawn call.
        std::string configArg = "--config-file=" + config;
        // With --nofork the daemon remains the process that was spawned, so pid_ is the right one
        // to signal and wait for.
        const char* argv[] = {"dbus-daemon", configArg.c_str(), "--nofork",
                              "--nopidfile", "--print-address", nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end. If the child then dies without printing, the pipe
        // reports its end at once, read returns 0 and the address stays empty.
        close(out[1]);
        // The daemon prints its address once it listens.
        pollfd p{out[0], POLLIN, 0};
        // Zeroed, and filled with at most 511 bytes, so the text is terminated.
        char buf[512] = {};
        if (pid_ > 0 && poll(&p, 1, 5000) == 1 && read(out[0], buf, sizeof buf - 1) > 0) {
            address_ = buf;
            // Cuts the trailing newline: in "abc\n" the last other character is at 2, so erasing
            // starts at 3. If there were newlines alone, npos + 1 wraps to 0 and everything goes.
            address_.erase(address_.find_last_not_of("\n") + 1);
        }
        close(out[0]);
    }
    ~PrivateBus() {
        // The check matters beyond a failed start: kill with -1 would signal every process this
        // user may signal. Waiting afterwards reaps the child before the temporary folder is
        // removed.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

TEST(LibnotifyPresenterTest, DeliversToTheSessionNotificationService) {
    TempDir tmp;
    PrivateBus bus(tmp);
    if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
    // Set before the app and its presenter exist, so that libnotify connects to the private bus
    // and not to the user's session.
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    FakeNotificationServer server(bus.Address());
    ASSERT_TRUE(server.Ready());
    {
        // The inner block ends the app before the server, the environment override and the bus are
        // torn down.
        ScopedDeviceProfile device{DeviceProfile{}};
        testing::HeadlessApp app;
        auto& service = NotificationService::Current();
        service.RegisterChannel(kChannel);
        LocalNotification n;
        n.title = "ミロヴァ";
        n.text = "新しい衣装が届きました";
        n.fireTime = Clock::now() - 1s;
        int id = service.SendNotification(n, kChannel.id);
        app.StepFrames(1);
        // Confirms that the bus was used; with the log presenter the waits below would just time
        // out.
        ASSERT_STREQ(service.Presenter().Name(), "libnotify");
        auto notified = server.WaitFor("Notify", 1);
        ASSERT_EQ(notified.size(), 1u);
        EXPECT_EQ(notified[0].summary, "ミロヴァ");
        EXPECT_EQ(notified[0].body, "新しい衣装が届きました");
        EXPECT_EQ(notified[0].channel, kChannel.id);
        EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);

        service.CancelAllDisplayedNotifications();
        auto closed = server.WaitFor("CloseNotification", 1);
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0].id, notified[0].id);  // the one the service gave out
    }
}

}  // namespace
}  // namespace engine
