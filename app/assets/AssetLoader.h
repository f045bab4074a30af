#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/assets/Asset.h"
#include "app/assets/AssetLoadException.h"
#include "app/assets/AssetLoadingMessage.h"
#include "app/assets/DownloadOutcome.h"
#include "app/assets/SendDownloadFile.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Turns one Asset into a loaded object: fetches the package manifest when the
// store has not read it in this run, fetches the bundle file when it is
// missing or its SHA-1 is not the expected one, and has the store load the
// bundle and then the asset through EncrypterCoreQueue, one store action at a
// time. A damaged bundle (cut short, wrong hash, or failing to load) is fetched
// again, up to three more times.
//
// Each load ends with exactly one callback: the result or the error (an
// AssetLoadException with its code), unless the loader's object is destroyed
// first (a scene change), in which case it ends without one. The loader's
// object is destroyed once the load has ended.
class AssetLoader : public engine::Component {
public:
    using ResultCallback = std::function<void(engine::Object*)>;
    using ErrorCallback = std::function<void(const AssetLoadException&)>;
    static constexpr int kRetryCount = 3;

    // A new scene object "AssetLoader" with an AssetLoader and its SendDownloadFile.
    static AssetLoader* Create();

    // Points the store at the folder downloads go to (the persistent data
    // folder). Called once when the app starts; Load calls it only if that
    // has not happened, before its first store action.
    static void SetupStorePath();

    void Load(AssetPtr asset, ResultCallback resultCallback, ErrorCallback errorCallback);
    // Has the store unload the asset's bundle, leaving its loaded objects.
    static void UnLoad(const Asset& asset);
    AssetLoadingMessage GenerateAssetLoadingMessage() const;

    void Awake() override;

    int GetRetryCount() const { return retryCount; }
    // Bundle file downloads this loader started (the first one and the retries').
    int GetBundleDownloadCount() const { return bundleDownloads; }

private:
    static engine::Task<> Begin(engine::Ref<AssetLoader> self);
    static engine::Task<> FileStep(engine::Ref<AssetLoader> self, bool force);
    void QueueBundleLoad();
    void QueueAssetLoad();
    void Retry(ErrorCode code, const std::string& why);
    void Succeed(engine::Object* object);
    void Fail(ErrorCode code, const std::string& why);
    SendDownloadFile& Downloader();

    std::string packageName;
    AssetPtr asset;
    ResultCallback resultCallback;
    ErrorCallback errorCallback;
    engine::Ref<SendDownloadFile> sendDownloadFile;
    int retryCount = kRetryCount;
    int bundleDownloads = 0;
    bool started = false;
    bool ended = false;
};

}  // namespace mirova
