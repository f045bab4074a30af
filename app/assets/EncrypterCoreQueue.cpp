/*
 * Runs queued store actions one at a time. The two load methods only append an action; Update
 * takes the front one and hands it to Start, which calls the store with handlers that first call
 * End and then the loader's callback. Each start gets a fresh id, and End frees the queue only for
 * the id still running, so a report for an earlier action cannot end a later one.
 */
#include "app/assets/EncrypterCoreQueue.h"

#include <exception>

#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/Log.h"

namespace mirova {

using Tumbra::Encrypter::EncrypterCore;
using Tumbra::Encrypter::EncrypterRequestState;

namespace {
// A loader's callback that throws must not break the store's own handlers.
template <class F>
void Guarded(const char* what, F&& f) {
    // Start's handlers come here after End, so a throwing callback is only logged and the queue is
    // already free. This also keeps the exception away from Start's own catch when the store
    // reports inside the call; otherwise a loader told of success could be told of failure too.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error("{} failed: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("{} failed", what);
    }
}
}  // namespace

void EncrypterCoreQueue::LoadBundleFromStreamAsync(const std::string& label,
                                                   std::function<void()> completeAction,
                                                   engine::GameObject* loader,
                                                   std::function<void(const std::string&)> errorAction) {
    EncrypterCoreActionData d;
    d.Type = EncrypterCoreActionType::LoadBundleFromStreamAsync;
    d.AssetName = label;
    d.CompleteAction = std::move(completeAction);
    d.ErrorAction = std::move(errorAction);
    d.Loader = loader;
    queue.push_back(std::move(d));
}

void EncrypterCoreQueue::LoadAssetAsync(const std::string& label,
                                        std::function<void(engine::Object*)> completeObjectAction,
                                        engine::GameObject* loader,
                                        std::function<void(const std::string&)> errorAction) {
    EncrypterCoreActionData d;
    d.Type = EncrypterCoreActionType::LoadAssetAsync;
    d.AssetName = label;
    d.CompleteObjectAction = std::move(completeObjectAction);
    d.ErrorAction = std::move(errorAction);
    d.Loader = loader;
    queue.push_back(std::move(d));
}

void EncrypterCoreQueue::Update() {
    if (running) {
        // The store ends every request; should our handler have been skipped
        // (a handler before it threw), the ended request still frees the queue.
        if (runningRequest && runningRequest->state() != EncrypterRequestState::Loading) {
            engine::Log::Warning("store action for \"{}\" ended without reporting back",
                                 runningRequest->labelName());
            // Ending a silent action uses up this frame: the method still returns below, so the
            // next action starts at the following Update at the earliest.
            End(runningId);
        }
        return;
    }
    if (queue.empty()) return;
    EncrypterCoreActionData action = std::move(queue.front());
    queue.pop_front();
    Start(std::move(action));
}

bool EncrypterCoreQueue::End(std::uint64_t id) {
    // Example: Update has ended action 7 and action 8 is running; a late report for 7 finds 8 != 7
    // and changes nothing.
    if (!running || runningId != id) return false;
    running = false;
    runningRequest.reset();
    return true;
}

void EncrypterCoreQueue::Start(EncrypterCoreActionData action) {
    running = true;
    const std::uint64_t id = ++runningId;
    if (!action.Loader) {
        // The loader went away (a scene change): nobody is waiting.
        End(id);
        return;
    }
    // The handlers may run long after this method, so they test `self` and `loader` when the
    // report arrives. End comes before the callback, so a callback that queues a follow-up finds
    // this action already ended.
    engine::Ref<EncrypterCoreQueue> self(this);
    auto loader = action.Loader;
    auto onError = action.ErrorAction;
    auto failed = [self, id, loader, onError](const std::string& message) {
        if (self) self->End(id);
        if (loader && onError) Guarded("store action error handler", [&] { onError(message); });
    };
    try {
        std::shared_ptr<Tumbra::Encrypter::EncrypterRequest> request;
        if (action.Type == EncrypterCoreActionType::LoadBundleFromStreamAsync) {
            auto onDone = action.CompleteAction;
            auto completed = [self, id, loader, onDone] {
                if (self) self->End(id);
                if (loader && onDone) Guarded("bundle load handler", onDone);
            };
            request = EncrypterCore::LoadBundleFromStreamAsync(action.AssetName, completed, "", 0, failed);
        } else if (action.Type == EncrypterCoreActionType::LoadAssetAsync) {
            auto onDone = action.CompleteObjectAction;
            auto completed = [self, id, loader, onDone](engine::Object* object) {
                if (self) self->End(id);
                if (loader && onDone) Guarded("asset load handler", [&] { onDone(object); });
            };
            request =
                EncrypterCore::LoadAssetAsync(action.AssetName, action.AssetName, completed, "", failed);
        } else {
            // An unload takes no handlers, so it is ended by hand here; if it throws, the catch
            // below ends it through `failed`.
            EncrypterCore::Unload(action.AssetName, false);
            End(id);
            return;
        }
        // A load that ended inside the call has already freed the queue.
        if (running && runningId == id) runningRequest = request;
    } catch (const std::exception& e) {
        engine::Log::Warning("store action for \"{}\" could not start: {}", action.AssetName, e.what());
        failed(e.what());
    }
}

}  // namespace mirova
