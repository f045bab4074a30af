/*
 * Resumes suspended coroutines from the application's frame loop. Functions such as NextFrame and
 * Delay fill a Waiter with conditions; on suspension it is tied to the coroutine's frame and token
 * and queued by phase. The hook for that phase calls Process, which resumes the waiters that are
 * due or canceled, and await_resume then returns or throws. Queue and awaiter share the Waiter,
 * which is how a cancel flag or a predicate's error reaches the coroutine.
 */
#include "engine/tasks/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::detail {

Scheduler::Scheduler() {
    auto& app = Application::Current();
    for (int p = 0; p < kPhases; ++p) {
        Phase phase = static_cast<Phase>(p);
        int order = phase == Phase::Update ? UpdateOrder::Tasks : 100;
        hooks_.push_back(app.AddHook(phase, order, [this, phase] { Process(phase); }));
    }
}

Scheduler::~Scheduler() {
    // The hooks capture `this`, so they must go before the scheduler does. The application may
    // already be gone, hence the null check.
    if (auto* app = Application::CurrentOrNull())
        for (int id : hooks_) app->RemoveHook(id);
    for (auto& list : waiters_) list.clear();
    DestroyAllFrames();
}

void Scheduler::Add(std::shared_ptr<Waiter> w) { waiters_[static_cast<size_t>(w->phase)].push_back(std::move(w)); }

std::size_t Scheduler::PendingCount() const {
    std::size_t n = 0;
    for (auto& l : waiters_) n += l.size();
    return n;
}

void Scheduler::Process(Phase phase) {
    auto& slot = waiters_[static_cast<size_t>(phase)];
    if (slot.empty()) return;
    // A resumed coroutine may await again and add to this same slot, so the loop walks a separate
    // batch. Such new waits are first looked at when the phase runs again.
    auto batch = std::move(slot);
    slot.clear();
    std::vector<std::shared_ptr<Waiter>> keep;
    auto frame = Time::FrameCount();
    for (auto& w : batch) {
        bool ready = *w->canceled;
        if (!ready) {
            ready = frame > w->afterFrame;
            if (ready && w->untilTime >= 0) {
                double now = w->timeKind == TimeKind::Scaled ? Time::CurrentTime() : Time::UnscaledTime();
                // The margin absorbs rounding in a summed clock: ten steps of 0.1 give
                // 0.9999999999999999, which still counts as reaching 1.0.
                ready = now + 1e-9 >= w->untilTime;
            }
            if (ready && w->predicate) {
                try {
                    ready = w->predicate();
                } catch (...) {
                    // Kept for await_resume to rethrow inside the coroutine. Escaping from here
                    // would lose the rest of the batch.
                    w->error = std::current_exception();
                    ready = true;
                }
            }
        }
        if (ready) {
            ResumeFrame(w->frame);
        } else {
            keep.push_back(std::move(w));
        }
    }
    // Awaits made while resuming were queued meanwhile; they go after the rest.
    for (auto& w : slot) keep.push_back(std::move(w));
    slot = std::move(keep);
}

Scheduler& CurrentScheduler() { return Application::Current().GetService<Scheduler>(); }
void Schedule(std::shared_ptr<Waiter> w) { CurrentScheduler().Add(std::move(w)); }

void ScheduledAwaiter::await_suspend(std::coroutine_handle<> h) {
    waiter->frame = CurrentFrameRef(h);
    if (token.CanBeCanceled()) {
        // The callback holds only the shared flag, since the awaiter may be destroyed with its
        // coroutine before the token fires.
        auto flag = waiter->canceled;
        registration = token.Register([flag] { *flag = true; });
    }
    Schedule(waiter);
}

void ScheduledAwaiter::await_resume() {
    if (registration) token.Unregister(registration);
    // Also reached without suspending, when await_ready saw a canceled token. Cancellation wins
    // over a predicate's error.
    if (token.IsCancellationRequested() || *waiter->canceled) throw OperationCanceled();
    if (waiter->error) std::rethrow_exception(waiter->error);
}

namespace {
ScheduledAwaiter Make(Phase phase, std::int64_t afterFrame, CancellationToken token) {
    ScheduledAwaiter a;
    a.waiter->phase = phase;
    a.waiter->afterFrame = afterFrame;
    a.token = std::move(token);
    return a;
}
}  // namespace

// Rethrowing is how the type behind the pointer is found, so `error` must not be null.
void ReportForgottenFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        // Cancellation is how tasks are meant to stop; nothing to report.
    } catch (const std::exception& e) {
        Log::Error("unobserved task failure: {}", e.what());
    } catch (...) {
        Log::Error("unobserved task failure (unknown exception)");
    }
}

}  // namespace engine::detail

namespace engine {
using detail::Make;

detail::ScheduledAwaiter NextFrame(Phase phase, CancellationToken token) {
    // Called in frame 10 this stores 10, so frame 11 is the first to pass. Yield stores 9, so
    // frame 10 itself still qualifies.
    return Make(phase, Time::FrameCount(), std::move(token));
}
detail::ScheduledAwaiter Yield(Phase phase, CancellationToken token) {
    return Make(phase, Time::FrameCount() - 1, std::move(token));
}
detail::ScheduledAwaiter EndOfFrame(CancellationToken token) {
    return Make(Phase::EndOfFrame, Time::FrameCount() - 1, std::move(token));
}
detail::ScheduledAwaiter Delay(int ms, CancellationToken token) { return Delay(ms, TimeKind::Scaled, std::move(token)); }
detail::ScheduledAwaiter Delay(int ms, TimeKind kind, CancellationToken token) {
    return DelaySeconds(ms / 1000.0, kind, std::move(token));
}
detail::ScheduledAwaiter DelaySeconds(double seconds, TimeKind kind, CancellationToken token) {
    auto a = Make(Phase::Update, Time::FrameCount() - 1, std::move(token));
    double now = kind == TimeKind::Scaled ? Time::CurrentTime() : Time::UnscaledTime();
    // The clock is read when the awaiter is made, not when it is awaited. A negative delay counts
    // as zero.
    a.waiter->untilTime = now + std::max(0.0, seconds);
    a.waiter->timeKind = kind;
    return a;
}
detail::ScheduledAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    auto a = Make(Phase::Update, Time::FrameCount() - 1, std::move(token));
    a.waiter->predicate = std::move(predicate);
    return a;
}

}  // namespace engine
