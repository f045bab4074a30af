/*
 * Tests coroutine tasks end to end against a headless app whose frames are stepped by hand. Small
 * coroutines at file level await frames, delays, conditions, workers or other tasks, and the tests
 * check when they resume and what they return or throw. Frame counts are exact because the clock
 * moves a fixed step per frame; only the worker tests wait in real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Frames.h"
#include "engine/tasks/Task.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

// Shared by the marker component and the coroutines, so the order of entries shows the order of
// phases within a frame.
std::vector<std::string> g_trace;

// Logs each phase of the frame so a test can see where a task resumed.
class PhaseMarker : public Component {
public:
    void Update() override { g_trace.push_back("update:" + std::to_string(Time::FrameCount())); }
    void LateUpdate() override { g_trace.push_back("late:" + std::to_string(Time::FrameCount())); }
};

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    // The test framework builds a new fixture for each test, so frame counts start over with each
    // app.
    engine::testing::HeadlessApp app;
};

Task<> ResumeIn(Phase phase, std::string label) {
    co_await NextFrame(phase);
    g_trace.push_back(label + ":" + std::to_string(Time::FrameCount()));
}

TEST_F(TaskTest, TasksResumeInThePhaseTheyAskedFor) {
    GameObject::Create("Marker")->AddComponent<PhaseMarker>();
    // Runs frame 1 and drops its trace, so the expected list holds frame 2 alone.
    app.StepFrames(1);
    g_trace.clear();
    // The tasks start in an order unlike the phase order, so the trace can't match merely because
    // they resumed in starting order.
    ResumeIn(Phase::LateUpdate, "task-late").Forget();
    ResumeIn(Phase::Update, "task-update").Forget();
    ResumeIn(Phase::EndOfFrame, "task-end").Forget();
    app.StepFrames(1);
    // Frame 2: component updates, then tasks in update, then late update, then end of frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"update:2", "task-update:2", "late:2", "task-late:2", "task-end:2"}));
}

Task<int> CountFrames(int n) {
    int start = static_cast<int>(Time::FrameCount());
    // With n = 0 the loop never suspends, so the task is already done when the call returns.
    for (int i = 0; i < n; ++i) co_await NextFrame();
    co_return static_cast<int>(Time::FrameCount()) - start;
}

Task<int> Outer() {
    int a = co_await CountFrames(3);
    int b = co_await CountFrames(0);  // completes at once
    co_return a + b;
}

TEST_F(TaskTest, AwaitingTasksGivesResults) {
    auto t = Outer();
    EXPECT_FALSE(t.IsCompleted());
    // The first inner task takes three frames and gives 3, the second adds 0 without suspending,
    // so the outer task ends within the third frame.
    app.StepFrames(3);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 3);
}

Task<double> DelayAndReport(int ms, TimeKind kind) {
    // Start and end are read from the same clock that the delay counts on, so the result is the
    // time elapsed on that clock.
    double start = kind == TimeKind::Scaled ? Time::CurrentTime() : Time::UnscaledTime();
    co_await Delay(ms, kind);
    co_return (kind == TimeKind::Scaled ? Time::CurrentTime() : Time::UnscaledTime()) - start;
}

TEST_F(TaskTest, DelayCountsScaledGameTime) {
    app.Clock().SetStep(0.010);  // 10 ms frames
    Time::SetTimeScale(0.5f);    // 5 ms of game time a frame
    app.StepFrames(1);
    auto scaled = DelayAndReport(100, TimeKind::Scaled);
    auto unscaled = DelayAndReport(100, TimeKind::Unscaled);
    int frames = 0;
    while (!unscaled.IsCompleted() && frames < 100) {
        app.StepFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "100 ms of unscaled time is 10 frames of 10 ms";
    EXPECT_FALSE(scaled.IsCompleted()) << "game time runs at half speed";
    // At 5 ms of game time a frame, 100 ms takes 20 frames; 10 have already run in the loop above.
    EXPECT_TRUE(app.RunUntil([&] { return scaled.IsCompleted(); }, 100));
    EXPECT_NEAR(scaled.Result(), 0.100, 1e-6);
    // One warm-up frame plus the 20 frames of the scaled delay.
    EXPECT_EQ(Time::FrameCount(), 21);
}

Task<> WaitThenThrow(bool* flag) {
    // The condition reads through the pointer at every check, so the flag must outlive the wait.
    co_await WaitUntil([flag] { return *flag; });
    throw std::runtime_error("task went wrong");
}

TEST_F(TaskTest, WaitUntilAndUnobservedFailureIsLogged) {
    bool flag = false;
    auto t = WaitThenThrow(&flag);
    // Marks the pending task as forgotten, so its final suspend reports the stored error. The
    // handle still shares the state and can be queried afterwards.
    t.Forget();
    app.StepFrames(5);
    EXPECT_FALSE(t.IsCompleted());
    flag = true;
    app.StepFrames(1);
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(app.Logs().Count(LogLevel::Error, "task went wrong"), 1);
}

Task<> WaitForever(CancellationToken token, bool* reachedEnd) {
    // A million milliseconds is far beyond the few frames stepped here, so only the token can end
    // this wait.
    co_await Delay(1000000, token);
    *reachedEnd = true;
}

TEST_F(TaskTest, CancellationTiedToAnObjectsLife) {
    auto* owner = GameObject::Create("Owner");
    bool reachedEnd = false;
    auto t = WaitForever(GetCancellationTokenOnDestroy(owner), &reachedEnd);
    t.Forget();
    app.StepFrames(2);
    Destroy(owner);
    app.StepFrames(2);
    // The cancellation arrives as an OperationCanceled thrown at the await; leaving the coroutine
    // uncaught, it becomes the task's stored error.
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(app.Logs().Count(LogLevel::Error), 0) << "cancellation is not a failure";
}

Task<int> Work(std::thread::id* workerThread, bool fail) {
    // An exception thrown by the job comes out of this co_await, so the lines after it run only
    // when the job succeeds.
    int v = co_await RunOnWorker([workerThread, fail] {
        *workerThread = std::this_thread::get_id();
        if (fail) throw std::runtime_error("worker failed");
        return 42;
    });
    EXPECT_TRUE(MainThread::IsMainThread());
    co_return v;
}

TEST_F(TaskTest, RunOnWorkerResumesOnTheMainThread) {
    std::thread::id worker;
    auto ok = Work(&worker, false);
    // Stepped frames don't wait for a worker, so this polls against a wall-clock limit instead of
    // counting frames.
    ASSERT_TRUE(app.RunUntilRealtime([&] { return ok.IsCompleted(); }, std::chrono::seconds(10)));
    EXPECT_EQ(ok.Result(), 42);
    EXPECT_NE(worker, std::this_thread::get_id());

    auto bad = Work(&worker, true);
    ASSERT_TRUE(app.RunUntilRealtime([&] { return bad.IsCompleted(); }, std::chrono::seconds(10)));
    EXPECT_THROW(bad.Result(), std::runtime_error);
}

Task<std::string> WorkWithOwnedCapture(std::string text) {
    // A job that owns memory is named before the co_await (see RunOnWorker).
    auto job = [text] { return text + " done"; };
    co_return co_await RunOnWorker(job);
}

TEST_F(TaskTest, RunOnWorkerWithOwningCapture) {
    // 100 characters exceed the inline buffer of the common string implementations, so the capture
    // really owns heap memory.
    auto t = WorkWithOwnedCapture(std::string(100, 'x'));
    ASSERT_TRUE(app.RunUntilRealtime([&] { return t.IsCompleted(); }, std::chrono::seconds(10)));
    EXPECT_EQ(t.Result(), std::string(100, 'x') + " done");
}

TEST_F(TaskTest, CompletionSourceResumesTheAwaiter) {
    TaskCompletionSource<std::string> source;
    // The lambda object dies at the end of this statement while its coroutine is still suspended.
    // The task is therefore passed as a parameter, which is kept in the coroutine frame, and not
    // captured.
    auto waiter = [](Task<std::string> t) -> Task<std::string> { co_return "got " + co_await t; }(source.GetTask());
    EXPECT_FALSE(waiter.IsCompleted());
    // The waiter is resumed inside this call, which is why it is complete below without a frame
    // being stepped.
    EXPECT_TRUE(source.SetResult("it"));
    EXPECT_FALSE(source.SetResult("again")) << "a source completes once";
    ASSERT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(waiter.Result(), "got it");
}

TEST(TaskShutdownTest, SuspendedTasksEndWithTheApp) {
    // Declared outside the block so that it outlives the app. Destroying the waiting frame runs
    // its awaiter's destructor, which clears the continuation held in this source's state.
    TaskCompletionSource<int> never;
    {
        engine::testing::HeadlessApp app;
        auto t = [](Task<int> inner) -> Task<int> { co_return co_await inner; }(never.GetTask());
        ResumeIn(Phase::Update, "never").Forget();
        // One frame belongs to the lambda's coroutine and one to ResumeIn; the source's own task
        // has a state but no frame.
        EXPECT_GE(detail::LiveFrameCount(), 2u);
    }
    EXPECT_EQ(detail::LiveFrameCount(), 0u) << "frames are destroyed with the app";
    never.SetResult(1);  // nothing left to resume; must not touch freed memory
}

}  // namespace
