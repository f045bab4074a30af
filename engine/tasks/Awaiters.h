#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine {

enum class TimeKind { Scaled, Unscaled };

namespace detail {

// One suspended await known to the scheduler.
struct Waiter {
    FrameRef frame;
    Phase phase = Phase::Update;
    std::int64_t afterFrame = -1;          // resume only in a later frame than this
    double untilTime = -1;                 // resume once the clock reaches this
    TimeKind timeKind = TimeKind::Scaled;
    std::function<bool()> predicate;       // resume once it holds
    std::shared_ptr<bool> canceled = std::make_shared<bool>(false);  // set by the token's callback
    std::exception_ptr error;              // a predicate that threw
};

class Scheduler;
Scheduler& CurrentScheduler();
void Schedule(std::shared_ptr<Waiter> w);

// The common part of the scheduler's awaiters: suspend, get queued, resume,
// and throw OperationCanceled when the token fired meanwhile.
struct ScheduledAwaiter {
    std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();
    CancellationToken token;
    int registration = 0;

    bool await_ready() const {
        if (token.IsCancellationRequested()) return true;
        return waiter->predicate && waiter->predicate();  // already true: no wait
    }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume();
};

}  // namespace detail

// Resumes in `phase` of a later frame (default: the next frame's update).
detail::ScheduledAwaiter NextFrame(Phase phase = Phase::Update, CancellationToken token = {});
// Resumes the next time `phase` runs (this frame, if it has not run yet).
detail::ScheduledAwaiter Yield(Phase phase = Phase::Update, CancellationToken token = {});
// Resumes at the end of this frame, after rendering (screen grabs).
detail::ScheduledAwaiter EndOfFrame(CancellationToken token = {});
// Resumes in the update phase once `ms` milliseconds of game time (or of
// unscaled time) have passed.
detail::ScheduledAwaiter Delay(int ms, CancellationToken token = {});
detail::ScheduledAwaiter Delay(int ms, TimeKind kind, CancellationToken token = {});
detail::ScheduledAwaiter DelaySeconds(double seconds, TimeKind kind = TimeKind::Scaled, CancellationToken token = {});
// Resumes in the update phase once `predicate` holds (checked once a frame).
detail::ScheduledAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

namespace detail {
void SubmitToWorkers(std::function<void()> job);

template <class R>
struct WorkerState {
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    std::exception_ptr error;
};

template <class R>
struct WorkerAwaiter {
    std::function<R()> fn;
    std::shared_ptr<WorkerState<R>> result = std::make_shared<WorkerState<R>>();

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        FrameRef frame = CurrentFrameRef(h);
        auto result = this->result;
        SubmitToWorkers([fn = std::move(fn), result, frame] {
            try {
                if constexpr (std::is_void_v<R>) {
                    fn();
                } else {
                    result->value.emplace(fn());
                }
            } catch (...) {
                result->error = std::current_exception();
            }
            MainThread::Post([frame] { ResumeFrame(frame); });
        });
    }
    R await_resume() {
        if (result->error) std::rethrow_exception(result->error);
        if constexpr (!std::is_void_v<R>) return std::move(*result->value);
    }
};
}  // namespace detail

// Runs `fn` on the worker pool; the awaiting task resumes on the main loop
// (at the start of a later frame) with its result or its exception. `fn`
// must not touch engine objects.
//
// GCC 12 destroys a closure temporary written inside a co_await expression
// twice, so a job that owns memory (a capture of a string, a vector, a
// shared_ptr) must not be written inline in the co_await: name the job or
// the awaiter first (`auto work = RunOnWorker([s] {...}); co_await work;`).
// The sanitizer build catches a slip.
template <class F>
auto RunOnWorker(F&& fn) -> detail::WorkerAwaiter<std::invoke_result_t<std::remove_cvref_t<F>&>> {
    using R = std::invoke_result_t<std::remove_cvref_t<F>&>;
    return detail::WorkerAwaiter<R>{std::function<R()>(std::forward<F>(fn))};
}

}  // namespace engine
