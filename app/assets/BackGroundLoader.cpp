/*
 * Fetches the background package's manifest, or one background bundle and the asset in it, and
 * answers through callbacks. LoadPackageFile downloads the manifest and then registers it with
 * EncrypterCore. Load runs a longer chain: download the file, load the bundle through
 * EncrypterCoreQueue, load the asset from it, then report. The steps share the callbacks and the
 * ended flag on the loader, which is set once a single load is over so that late answers are
 * ignored.
 */
#include "app/assets/BackGroundLoader.h"

#include <exception>

#include "app/assets/EncrypterCoreQueue.h"
#include "app/assets/GeneratePackageName.h"
#include "app/assets/PackageFileSteps.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

using Tumbra::Encrypter::EncrypterCore;

namespace {

// Keeps a handler's std::exception from escaping into the step that called it; it is logged under
// the given label. Exceptions of other types still pass through.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error("{} failed: {}", what, e.what());
    }
}

}  // namespace

BackGroundLoader* BackGroundLoader::Make() {
    auto* go = engine::GameObject::Create(OBJECT_NAME);
    auto* send = go->AddComponent<SendDownloadFile>();
    auto* loader = go->AddComponent<BackGroundLoader>();
    loader->sendDownloadFile = send;
    loader->packageName = GeneratePackageName::GenerateByAssetType(AssetType(5));
    return loader;
}

void BackGroundLoader::Awake() {
    // Make adds the download component before the loader, so the lookup here finds that one
    // instead of adding a second. A loader placed on an object without one gets its own.
    if (!sendDownloadFile) {
        SendDownloadFile* send = GetGameObject()->GetComponent<SendDownloadFile>();
        if (!send) send = GetGameObject()->AddComponent<SendDownloadFile>();
        sendDownloadFile = send;
    }
}

void BackGroundLoader::Start() {
    PackageFileSteps::SetupStorePath();
}

BackGroundLoader* BackGroundLoader::LoadPackageFile(ResultCallback onResult, ErrorCallback onError) {
    auto* loader = Make();
    loader->resultCallback = std::move(onResult);
    loader->errorCallback = std::move(onError);
    // The download step is started in this same call, so it cannot count on Start having prepared
    // the store path.
    PackageFileSteps::SetupStorePath();
    loader->PackageFileLoad().Forget();
    return loader;
}

// An exception from the download becomes ErrorCode::Unknown, so the follow-up step has one kind of
// failure to handle. The Ref is tested after the wait because the loader may have been destroyed
// meanwhile.
engine::Task<> BackGroundLoader::PackageFileLoad() {
    engine::Ref<BackGroundLoader> self(this);
    ErrorCode code = ErrorCode::Ok;
    try {
        auto step = PackageFileSteps::PackageFileLoad(sendDownloadFile, packageName);
        code = co_await step;
    } catch (const std::exception& e) {
        engine::Log::Warning("the manifest of package \"{}\" could not be fetched: {}",
                             self ? self->packageName : std::string(), e.what());
        code = ErrorCode::Unknown;
    }
    if (!self || self->ended) co_return;
    self->ActionAfterPackageFileLoad(code);
}

void BackGroundLoader::ActionAfterPackageFileLoad(ErrorCode errorCode) {
    if (errorCode == ErrorCode::Ok) {
        try {
            // Reading an already registered manifest only warns.
            EncrypterCore::LoadAdditionalContents(packageName);
        } catch (const std::exception& e) {
            engine::Log::Warning("the manifest of package \"{}\" could not be read: {}", packageName,
                                 e.what());
            // Falls through to the error handler below: a manifest that was downloaded but cannot
            // be read counts as a failed load.
            errorCode = ErrorCode::Unknown;
        }
    }
    if (errorCode == ErrorCode::Ok) {
        // The handler is copied out first, since it may destroy this loader and with it the member
        // being called.
        auto callback = resultCallback;
        if (callback) Guarded("background package result handler", [&] { callback(nullptr); });
        return;
    }
    auto callback = errorCallback;
    if (callback) Guarded("background package error handler", [&] { callback(errorCode); });
}

BackGroundLoader* BackGroundLoader::Load(const std::string& name, ResultCallback onResult,
                                         ErrorCallback onError) {
    auto* loader = Make();
    loader->assetName = name;
    loader->resultCallback = std::move(onResult);
    loader->errorCallback = std::move(onError);
    PackageFileSteps::SetupStorePath();
    loader->AssetFileLoad().Forget();
    return loader;
}

// Works like PackageFileLoad, but for the single file named by assetName, and continues in
// ActionAfterFileLoad.
engine::Task<> BackGroundLoader::AssetFileLoad() {
    engine::Ref<BackGroundLoader> self(this);
    ErrorCode code = ErrorCode::Ok;
    try {
        auto step = PackageFileSteps::AssetFileLoad(sendDownloadFile, assetName);
        code = co_await step;
    } catch (const std::exception& e) {
        engine::Log::Warning("background \"{}\" could not be fetched: {}",
                             self ? self->assetName : std::string(), e.what());
        code = ErrorCode::Unknown;
    }
    if (!self || self->ended) co_return;
    self->ActionAfterFileLoad(code);
}

void BackGroundLoader::ActionAfterFileLoad(ErrorCode errorCode) {
    if (errorCode != ErrorCode::Ok) return Fail(errorCode);
    // Both queue callbacks hold a Ref and check ended, so an answer that comes after the loader
    // has gone or finished does nothing more than log.
    engine::Ref<BackGroundLoader> self(this);
    EncrypterCoreQueue::Get().LoadBundleFromStreamAsync(
        assetName,
        [self] {
            if (self && !self->ended) self->ActionAfterLoadBundle();
        },
        GetGameObject(),
        [self](const std::string& message) {
            // Without an answer the caller would wait for ever.
            engine::Log::Warning("background bundle was not loaded: {}", message);
            if (self && !self->ended) self->Fail(ErrorCode::Unknown);
        });
}

void BackGroundLoader::ActionAfterLoadBundle() {
    engine::Ref<BackGroundLoader> self(this);
    // Uses the same name as the bundle step; the bundle has to be loaded before its asset can be
    // asked for, hence the chained callback.
    EncrypterCoreQueue::Get().LoadAssetAsync(
        assetName,
        [self](engine::Object* obj) {
            if (self && !self->ended) self->ActionAfterAssetAsync(obj);
        },
        GetGameObject(),
        [self](const std::string&) {
            if (self && !self->ended) self->CancelLoad();
        });
}

void BackGroundLoader::ActionAfterAssetAsync(engine::Object* obj) {
    // The flag is set and the callback copied before the object is destroyed. The handler runs
    // last, so it may start another load without meeting this one half finished.
    ended = true;
    auto callback = resultCallback;
    if (GetGameObject()) engine::Destroy(GetGameObject());
    if (callback) Guarded("background result handler", [&] { callback(obj); });
}

void BackGroundLoader::CancelLoad() {
    ended = true;
    if (GetGameObject()) engine::Destroy(GetGameObject());
}

void BackGroundLoader::Fail(ErrorCode code) {
    // Same order as in ActionAfterAssetAsync: mark as ended, keep a copy of the handler, destroy
    // the object, then report the code.
    ended = true;
    auto callback = errorCallback;
    if (GetGameObject()) engine::Destroy(GetGameObject());
    if (callback) Guarded("background error handler", [&] { callback(code); });
}

// Static, because a loader destroys its own object once it has delivered; the asset's name is the
// key that remains for releasing the bundle.
void BackGroundLoader::UnLoad(const Asset& asset) {
    try {
        EncrypterCore::Unload(asset.GetAssetName(), false);
    } catch (const std::exception& e) {
        engine::Log::Warning("unloading \"{}\" failed: {}", asset.GetAssetName(), e.what());
    }
}

}  // namespace mirova
