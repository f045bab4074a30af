#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/assets/EncrypterCoreActionData.h"
#include "app/assets/encrypter/EncrypterRequest.h"
#include "app/frame/SingletonComponent.h"

namespace mirova {

// The resident queue of store actions: at most one bundle or asset load of the
// encrypted store runs at a time, and at most one starts per frame, in the
// order they were queued. An action whose loader object is gone is dropped
// without a callback. Every action ends: the store reports a failure as well
// as a success, and a failure raised when the action starts ends it too.
class EncrypterCoreQueue : public SingletonComponent<EncrypterCoreQueue> {
public:
    // The resident queue, made on first use.
    static EncrypterCoreQueue& Get() { return *Instance(true); }

    void LoadBundleFromStreamAsync(const std::string& label, std::function<void()> completeAction,
                                   engine::GameObject* loader,
                                   std::function<void(const std::string&)> errorAction = {});
    void LoadBundleFromStreamAsync(engine::GameObject* loader, const std::string& label,
                                   std::function<void()> completeAction) {
        LoadBundleFromStreamAsync(label, std::move(completeAction), loader);
    }
    void LoadAssetAsync(const std::string& label, std::function<void(engine::Object*)> completeObjectAction,
                        engine::GameObject* loader, std::function<void(const std::string&)> errorAction);
    void LoadAssetAsync(engine::GameObject* loader, const std::string& label,
                        std::function<void(engine::Object*)> completeObjectAction,
                        std::function<void(const std::string&)> errorAction) {
        LoadAssetAsync(label, std::move(completeObjectAction), loader, std::move(errorAction));
    }

    void Update() override;

    bool IsRunning() const { return running; }
    std::size_t Count() const { return queue.size(); }

private:
    void Start(EncrypterCoreActionData action);
    // Ends the running action if it is still action `id`.
    bool End(std::uint64_t id);

    std::deque<EncrypterCoreActionData> queue;
    bool running = false;
    std::uint64_t runningId = 0;
    std::shared_ptr<Tumbra::Encrypter::EncrypterRequest> runningRequest;
};

}  // namespace mirova
