/*
 * Runs one asset load from request to callback. Load validates the request and starts Begin, which
 * makes sure the package manifest is read; FileStep then fetches the bundle file if needed, and
 * the store queue loads the bundle and finally the asset. A damaged file or a store error goes
 * through Retry, which enters FileStep again with a forced download. Succeed and Fail are the two
 * ends; both set the ended flag, which the asynchronous steps test, together with the loader's own
 * existence, before they touch it.
 */
#include "app/assets/AssetLoader.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetHashChecker.h"
#include "app/assets/AssetNameRule.h"
#include "app/assets/DownloadFileRequest.h"
#include "app/assets/EncrypterCoreQueue.h"
#include "app/assets/FileSavePath.h"
#include "app/assets/GeneratePackageName.h"
#include "app/assets/LoaderListener.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolders.h"

namespace mirova {

namespace fs = std::filesystem;
using Tumbra::Encrypter::EncrypterCore;

namespace {

// The hash a fresh download must have: the server's override when it gives
// one, else the manifest's. Unknown when neither is known.
std::optional<std::string> ExpectedHash(const Asset& asset) {
    // An empty override counts as none and falls through to the manifest. A failed lookup is
    // swallowed as well, so the download then goes ahead without an expected hash.
    const auto& override = asset.GetOverrideAssetHash().GetValue();
    if (override && !override->empty()) return *override;
    try {
        std::string manifest = EncrypterCore::GetManifestHash(asset.GetAssetName());
        if (!manifest.empty()) return manifest;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Keeps an exception thrown by a caller's handler from escaping into the coroutine or queue that
// reported the result; it is only logged.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error("{} failed: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("{} failed", what);
    }
}

}  // namespace

AssetLoader* AssetLoader::Create() {
    auto* go = engine::GameObject::Create("AssetLoader");
    // Added before the loader, so that Awake finds this component instead of adding a second one.
    auto* send = go->AddComponent<SendDownloadFile>();
    auto* loader = go->AddComponent<AssetLoader>();
    loader->sendDownloadFile = send;
    LoaderListener::Instance().SetLoader(loader);
    return loader;
}

void AssetLoader::Awake() {
    // A loader always comes with its download component.
    if (!sendDownloadFile) {
        SendDownloadFile* send = GetGameObject()->GetComponent<SendDownloadFile>();
        if (!send) send = GetGameObject()->AddComponent<SendDownloadFile>();
        sendDownloadFile = send;
    }
}

SendDownloadFile& AssetLoader::Downloader() {
    if (!sendDownloadFile) Awake();
    return *sendDownloadFile;
}

void AssetLoader::SetupStorePath() {
    const fs::path folder = engine::DataFolders::PersistentDataPath();
    engine::DataFolders::EnsurePrivateDirectory(folder);
    EncrypterCore::customPath = folder.string();
}

void AssetLoader::Load(AssetPtr loadAsset, ResultCallback onResult, ErrorCallback onError) {
    if (started) {
        // One load per loader: the second caller hears so through its own callback.
        if (onError) {
            // Uses the argument, not the member, since errorCallback belongs to the load already
            // running, which must stay undisturbed.
            Guarded("asset load error handler", [&] {
                onError(AssetLoadException(ErrorCode::Unknown, "this asset loader is already in use"));
            });
        }
        return;
    }
    // Never reset, so a loader serves a single load.
    started = true;
    asset = std::move(loadAsset);
    resultCallback = std::move(onResult);
    errorCallback = std::move(onError);
    // Must come before the package name is made, which dereferences the asset.
    if (!asset) return Fail(ErrorCode::Unknown, "no asset to load");
    packageName = GeneratePackageName::GenerateByAsset(*asset);
    if (!AssetNameRule::IsValid(asset->GetAssetName())) {
        return Fail(ErrorCode::Unknown, "asset name \"" + asset->GetAssetName() +
                                            "\" is not a lower-case name; it is not loaded");
    }
    if (!EncrypterCore::customPath || EncrypterCore::customPath->empty()) SetupStorePath();
    Begin(engine::Ref<AssetLoader>(this)).Forget();
}

// Static and given a Ref, because the coroutine can outlive the loader: after a wait the Ref shows
// whether the object still exists, which a plain this could not.
engine::Task<> AssetLoader::Begin(engine::Ref<AssetLoader> self) {
    std::optional<std::pair<ErrorCode, std::string>> failure;
    bool toFileStep = false;
    try {
        const std::string name = self->asset->GetAssetName();
        // A bundle the store already holds skips the manifest, the hash check and the download.
        if (EncrypterCore::GetBundleState(name)) {
            self->QueueAssetLoad();
            co_return;
        }
        const std::string package = self->packageName;
        if (!EncrypterCore::CheckAdditionalBundleLoaded(package)) {
            // Manifests carry no hash of their own: fetched once per run.
            DownloadFileRequest request(AssetBundleUrl::InstanceByAssetName(package, std::nullopt),
                                        FileSavePath::InstanceByAssetName(package));
            auto send = self->Downloader().SendForOutcome(request);
            const DownloadOutcome outcome = co_await send;
            // The loader may have been destroyed or ended during the wait, so no member may be
            // touched before this test.
            if (!self || self->ended) co_return;
            if (!outcome.Ok()) {
                failure.emplace(
                    ErrorCode::WebRequestNetworkError,
                    "the manifest of package \"" + package + "\" could not be downloaded: " + outcome.error);
            }
        }
        if (!failure) {
            // Another load may have read it meanwhile; reading it twice only warns.
            if (!EncrypterCore::CheckAdditionalBundleLoaded(package))
                EncrypterCore::LoadAdditionalContents(package);
            toFileStep = true;
        }
    } catch (const std::exception& e) {
        failure.emplace(ErrorCode::Unknown, e.what());
    }
    if (!self || self->ended) co_return;
    if (failure) {
        self->Fail(failure->first, failure->second);
        co_return;
    }
    // Runs outside the try block, so the handler above covers the manifest step alone and FileStep
    // reports its own failures.
    if (toFileStep) {
        auto step = FileStep(self, false);
        co_await step;
    }
}

// Without force the file is fetched only when missing or outdated. Force fetches it regardless, as
// a file with a matching hash may still have failed to load.
engine::Task<> AssetLoader::FileStep(engine::Ref<AssetLoader> self, bool force) {
    std::optional<std::pair<ErrorCode, std::string>> failure;
    std::optional<std::string> retryReason;
    // Held by the coroutine itself, so the asset stays alive even if the loader is destroyed
    // during the download.
    const AssetPtr asset = self->asset;
    const std::string name = asset->GetAssetName();
    try {
        const FileSavePath path = FileSavePath::InstanceByAsset(*asset);
        const AssetHashChecker checker = AssetHashChecker::Instance(*asset);
        const bool needed = !fs::exists(path.GetValue()) || checker.NeedUpdate();
        if (needed || force) {
            DownloadFileRequest request(AssetBundleUrl::InstanceByAsset(*asset), path, ExpectedHash(*asset));
            ++self->bundleDownloads;
            auto send = self->Downloader().SendForOutcome(request);
            const DownloadOutcome outcome = co_await send;
            if (!self || self->ended) co_return;
            // Only a retryable outcome leads to another attempt; any other failed download ends
            // the load at once.
            if (outcome.Retryable()) {
                retryReason = "the bundle of \"" + name + "\" arrived damaged: " + outcome.error;
            } else if (!outcome.Ok()) {
                failure.emplace(ErrorCode::WebRequestNetworkError,
                                "the bundle of \"" + name + "\" could not be downloaded: " + outcome.error);
            }
        }
    } catch (const std::exception& e) {
        failure.emplace(ErrorCode::Unknown, e.what());
    }
    if (!self || self->ended) co_return;
    if (failure) {
        self->Fail(failure->first, failure->second);
    } else if (retryReason) {
        self->Retry(ErrorCode::WebRequestNetworkError, *retryReason);
    } else if (EncrypterCore::GetBundleState(name)) {
        // The bundle may have been loaded by someone else during the download, in which case only
        // the asset is still to be loaded.
        self->QueueAssetLoad();
    } else {
        self->QueueBundleLoad();
    }
}

void AssetLoader::QueueBundleLoad() {
    // The callbacks capture a Ref, since the queue may call them after the loader is gone.
    engine::Ref<AssetLoader> self(this);
    EncrypterCoreQueue::Get().LoadBundleFromStreamAsync(
        asset->GetAssetName(),
        [self] {
            if (self && !self->ended) self->QueueAssetLoad();
        },
        GetGameObject(),
        [self](const std::string& message) {
            if (self && !self->ended) self->Retry(ErrorCode::Unknown, message);
        });
}

void AssetLoader::QueueAssetLoad() {
    engine::Ref<AssetLoader> self(this);
    EncrypterCoreQueue::Get().LoadAssetAsync(
        asset->GetAssetName(),
        [self](engine::Object* object) {
            if (self && !self->ended) self->Succeed(object);
        },
        GetGameObject(),
        [self](const std::string& message) {
            if (self && !self->ended) self->Retry(ErrorCode::Unknown, message);
        });
}

void AssetLoader::Retry(ErrorCode code, const std::string& why) {
    // The count starts at 3. If the first download and three forced ones all fail, the fourth
    // failure finds 0 and ends the load; a first attempt from the cached file leaves at most three
    // downloads.
    if (retryCount <= 0) return Fail(code, why);
    const std::string& name = asset->GetAssetName();
    try {
        // A bundle still loaded would make FileStep skip loading the newly fetched file. A failed
        // unload is logged and does not stop the retry.
        if (EncrypterCore::GetBundleState(name)) EncrypterCore::Unload(name, true);
    } catch (const std::exception& e) {
        engine::Log::Warning("unloading \"{}\" before fetching it again failed: {}", name, e.what());
    }
    --retryCount;
    engine::Log::Warning("asset \"{}\" failed to load ({}); fetching it again, {} more tries", name, why,
                         retryCount);
    FileStep(engine::Ref<AssetLoader>(this), true).Forget();
}

void AssetLoader::Succeed(engine::Object* object) {
    if (ended) return;
    // Set before the callback runs, so a late completion or a nested call cannot report a second
    // time.
    ended = true;
    engine::Ref<AssetLoader> self(this);
    // Copied, because the handler may destroy the loader along with its members while it is still
    // running; the Ref is tested again afterwards for the same reason.
    auto callback = resultCallback;
    if (callback) Guarded("asset load result handler", [&] { callback(object); });
    if (self && self->GetGameObject()) engine::Destroy(self->GetGameObject());
}

void AssetLoader::Fail(ErrorCode code, const std::string& why) {
    if (ended) return;
    ended = true;
    engine::Log::Warning("asset \"{}\" was not loaded: {}", asset ? asset->GetAssetName() : std::string(),
                         why);
    // Copied before the object is destroyed, as the callback is called only after that, the
    // reverse of the order in Succeed.
    auto callback = errorCallback;
    if (GetGameObject()) engine::Destroy(GetGameObject());
    if (callback) Guarded("asset load error handler", [&] { callback(AssetLoadException(code, why)); });
}

void AssetLoader::UnLoad(const Asset& asset) {
    try {
        EncrypterCore::Unload(asset.GetAssetName(), false);
    } catch (const std::exception& e) {
        engine::Log::Warning("unloading \"{}\" failed: {}", asset.GetAssetName(), e.what());
    }
}

AssetLoadingMessage AssetLoader::GenerateAssetLoadingMessage() const {
    // Once the download component is gone, the message falls back to zero progress, not done.
    if (const SendDownloadFile* send = sendDownloadFile.Get()) return AssetLoadingMessage::Create(*send);
    return AssetLoadingMessage(0.0f, false);
}

}  // namespace mirova
