#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/tasks/Frames.h"

namespace engine {

// Thrown at an await point whose cancellation token fired.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("the operation was canceled") {}
};

template <class T = void>
class Task;

namespace detail {

struct TaskStateBase {
    FrameRef continuation;
    std::exception_ptr error;
    bool done = false;
    bool forgotten = false;
};
template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

void ReportForgottenFailure(std::exception_ptr error);

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::uint64_t frameId = 0;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto state = h.promise().state;  // outlives the frame
            h.destroy();
            state->done = true;
            if (state->forgotten && state->error) ReportForgottenFailure(state->error);
            FrameRef next = state->continuation;
            state->continuation = {};
            if (next && FrameAlive(next)) return next.handle;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct PromiseReturn : PromiseBase<T> {
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};
template <>
struct PromiseReturn<void> : PromiseBase<void> {
    void return_void() {}
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    FrameRef self;

    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) {
        self = CurrentFrameRef(h);
        state->continuation = self;
    }
    T await_resume() {
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }
    ~TaskAwaiter() {
        // The awaiting frame is being destroyed while suspended: the task must
        // not resume it later.
        if (state && self && state->continuation.id == self.id) state->continuation = {};
    }
    TaskAwaiter(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}
    TaskAwaiter(TaskAwaiter&& o) noexcept : state(std::move(o.state)), self(o.self) { o.self = {}; }
};

}  // namespace detail

// A coroutine that runs on the main loop. It starts at once, runs until its
// first await, and is resumed by the main loop (a frame, a delay, a worker's
// result). Awaiting a Task gives its result or rethrows its failure. A task
// nobody awaits should be Forget()-ed: its failure is then logged.
template <class T>
class Task {
public:
    struct promise_type : detail::PromiseReturn<T> {
        promise_type() {
            this->frameId = detail::RegisterFrame(std::coroutine_handle<promise_type>::from_promise(*this).address());
        }
        ~promise_type() { detail::UnregisterFrame(std::coroutine_handle<promise_type>::from_promise(*this).address()); }
        Task get_return_object() { return Task(this->state); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

    bool Valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    bool IsCanceled() const {
        if (!IsFaulted()) return false;
        try {
            std::rethrow_exception(state_->error);
        } catch (const OperationCanceled&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    // The result of a completed task (rethrows its failure).
    T Result() const {
        if (!IsCompleted()) throw std::logic_error("Result() of a task that has not completed");
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }
    std::exception_ptr Error() const { return state_ ? state_->error : nullptr; }

    // Nobody will await this task: log its failure (cancellation aside).
    void Forget() {
        if (!state_) return;
        if (state_->done) {
            if (state_->error) detail::ReportForgottenFailure(state_->error);
        } else {
            state_->forgotten = true;
        }
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(state_); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// A task completed by hand (a callback-based operation turned awaitable).
// Main thread only; SetResult resumes the awaiting task at once.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsCompleted() const { return state_->done; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) {
        if (state_->done) return false;
        state_->value.emplace(std::move(value));
        return Finish();
    }
    bool SetResult()
        requires std::is_void_v<T>
    {
        if (state_->done) return false;
        return Finish();
    }
    bool SetException(std::exception_ptr error) {
        if (state_->done) return false;
        state_->error = std::move(error);
        return Finish();
    }
    bool SetCanceled() { return SetException(std::make_exception_ptr(OperationCanceled())); }

private:
    bool Finish() {
        state_->done = true;
        if (state_->forgotten && state_->error) detail::ReportForgottenFailure(state_->error);
        auto next = state_->continuation;
        state_->continuation = {};
        if (next) detail::ResumeFrame(next);
        return true;
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<> CompletedTask() { co_return; }

}  // namespace engine
