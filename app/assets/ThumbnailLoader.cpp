/*
 * Drives three kinds of load on short-lived scene objects: the package manifest, the preload of
 * its bundles, and a single event image. Coroutines do the fetching, EncrypterCoreQueue opens
 * bundles, and the continuations come back as ActionAfter methods. Every continuation first checks
 * that the component still exists and that "ended" is not set. The manifest step has to come
 * before the preload, and the two share the static packageReadEmpty flag.
 */
#include "app/assets/ThumbnailLoader.h"

#include <exception>
#include <vector>

#include "app/assets/EncrypterCoreQueue.h"
#include "app/assets/GenerateAssetUrl.h"
#include "app/assets/GeneratePackageName.h"
#include "app/assets/PackageFileSteps.h"
#include "app/assets/TextureLoader.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/Log.h"
#include "engine/net/TextureDownload.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

using Tumbra::Encrypter::EncrypterCore;

namespace {

// Runs a caller's handler and turns a standard exception into a log line, so it cannot unwind into
// the coroutine or queue callback that invoked it.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error("{} failed: {}", what, e.what());
    }
}

}  // namespace

ThumbnailLoader* ThumbnailLoader::Make() {
    auto* go = engine::GameObject::Create(OBJECT_NAME);
    auto* send = go->AddComponent<SendDownloadFile>();
    auto* loader = go->AddComponent<ThumbnailLoader>();
    loader->sendDownloadFile = send;
    loader->packageName = GeneratePackageName::GenerateByAssetType(AssetType(6));
    return loader;
}

void ThumbnailLoader::Awake() {
    // Make adds the download component before this one, so the lookup finds it; a component is
    // added just for loaders set up some other way.
    if (!sendDownloadFile) {
        SendDownloadFile* send = GetGameObject()->GetComponent<SendDownloadFile>();
        if (!send) send = GetGameObject()->AddComponent<SendDownloadFile>();
        sendDownloadFile = send;
    }
}

void ThumbnailLoader::Start() {
    PackageFileSteps::SetupStorePath();
}

void ThumbnailLoader::Update() {
    // A null reference alone could mean that no target was ever given, so the flag limits this
    // check to Load, where null means the target was destroyed.
    if (hasLoadTargetObject && !ended && !loadTargetObject) CancelLoad();
}

void ThumbnailLoader::DestroySelf() {
    // Set before the destroy call, so a continuation that still finds the component alive drops
    // its result.
    ended = true;
    if (GetGameObject()) engine::Destroy(GetGameObject());
}

// ---- package step ----

ThumbnailLoader* ThumbnailLoader::LoadPackageFile(ResultCallback onResult, ErrorCallback onError) {
    // The callbacks are stored before the coroutine starts, since it may finish without
    // suspending. The store path is also set here because the load does not wait for Start.
    auto* loader = Make();
    loader->resultCallback = std::move(onResult);
    loader->errorCallback = std::move(onError);
    PackageFileSteps::SetupStorePath();
    loader->PackageFileLoad().Forget();
    return loader;
}

engine::Task<> ThumbnailLoader::PackageFileLoad() {
    engine::Ref<ThumbnailLoader> self(this);
    ErrorCode code = ErrorCode::Ok;
    try {
        auto step = PackageFileSteps::PackageFileLoad(sendDownloadFile, packageName);
        code = co_await step;
    } catch (const std::exception& e) {
        engine::Log::Warning("the manifest of package \"{}\" could not be fetched: {}",
                             self ? self->packageName : std::string(), e.what());
        // An exception becomes an ordinary code, so ActionAfterPackageFileLoad handles thrown and
        // returned failures alike.
        code = ErrorCode::Unknown;
    }
    if (!self || self->ended) co_return;
    self->ActionAfterPackageFileLoad(code);
}

void ThumbnailLoader::ActionAfterPackageFileLoad(ErrorCode errorCode) {
    if (errorCode == ErrorCode::Ok) {
        try {
            // Reading an already registered manifest only warns.
            EncrypterCore::LoadAdditionalContents(packageName);
            // If the read succeeded and the package is still not registered, its manifest was
            // empty. LoadMemoryAll uses this flag to tell that case from a manifest that was never
            // read.
            packageReadEmpty = !EncrypterCore::CheckAdditionalBundleLoaded(packageName);
        } catch (const std::exception& e) {
            engine::Log::Warning("the manifest of package \"{}\" could not be read: {}", packageName,
                                 e.what());
            InvokeErrorCallback(ErrorCode::Unknown);
            return;
        }
        auto callback = resultCallback;
        // Success leaves the loader's object alive, so the pointer LoadPackageFile returned can
        // still be used; failure goes through InvokeErrorCallback, which destroys it.
        if (callback) Guarded("thumbnail package result handler", [&] { callback(nullptr); });
        return;
    }
    InvokeErrorCallback(errorCode);
}

// ---- preload ----

engine::Task<> ThumbnailLoader::LoadMemoryAll(PreloadCallback onResult, ErrorCallback onError) {
    // The preload makes its own loader and shares only static state with the one that ran the
    // package step.
    ThumbnailLoader* made = Make();
    made->errorCallback = std::move(onError);
    PackageFileSteps::SetupStorePath();
    engine::Ref<ThumbnailLoader> self(made);
    // Raises the store's failure when the package's manifest was never read.
    const std::vector<std::string> labels =
        packageReadEmpty && !EncrypterCore::CheckAdditionalBundleLoaded(made->packageName)
            ? std::vector<std::string>()
            : EncrypterCore::GetAdditionalDataLabel(made->packageName);
    // Bundles go strictly one at a time because assetName and bundleLoaded describe just the
    // current one. With no labels the loop is skipped and the result callback gets true straight
    // away.
    for (const std::string& label : labels) {
        if (!self || self->ended) co_return;
        self->assetName = label;
        // Without this reset, the true left by the previous bundle would end the wait below before
        // the new bundle is open.
        self->bundleLoaded = false;
        ErrorCode code = ErrorCode::Ok;
        try {
            auto step = self->AssetFileLoad();
            code = co_await step;
        } catch (const std::exception& e) {
            engine::Log::Warning("thumbnail \"{}\" could not be fetched: {}", label, e.what());
            code = ErrorCode::Unknown;
        }
        if (!self || self->ended) co_return;
        // The first failure stops the preload. With labels A, B and C and a failure on B, A stays
        // loaded, C is not requested, and the error callback runs instead of the result callback.
        if (code != ErrorCode::Ok) {
            self->InvokeErrorCallback(code);
            co_return;
        }
        self->ActionAfterFileLoad(code);
        // The wait ends when the bundle is open, when an error has set "ended", or when the object
        // is gone. The check after it lets only the first case go on to the next label.
        auto loaded = [self] { return !self || self->ended || self->bundleLoaded; };
        auto wait = engine::WaitUntil(loaded);
        co_await wait;
        if (!self || self->ended) co_return;
    }
    if (!self) co_return;
    if (onResult) Guarded("thumbnail preload result handler", [&] { onResult(true); });
}

engine::Task<ErrorCode> ThumbnailLoader::AssetFileLoad() {
    auto step = PackageFileSteps::AssetFileLoad(sendDownloadFile, assetName);
    const ErrorCode code = co_await step;
    co_return code;
}

// Queues the opening of the fetched file; the outcome arrives later through one of the two
// lambdas.
void ThumbnailLoader::ActionAfterFileLoad(ErrorCode errorCode) {
    if (errorCode != ErrorCode::Ok) return InvokeErrorCallback(errorCode);
    engine::Ref<ThumbnailLoader> self(this);
    // Copied so that the failure message can name this bundle even when the loader no longer
    // exists.
    const std::string label = assetName;
    EncrypterCoreQueue::Get().LoadBundleFromStreamAsync(
        label,
        [self] {
            if (self && !self->ended) self->ActionAfterLoadBundle();
        },
        GetGameObject(),
        [self, label](const std::string& message) {
            // A bundle the store cannot open would otherwise hold the preload forever.
            engine::Log::Warning("thumbnail bundle \"{}\" was not loaded: {}", label, message);
            // Besides telling the caller, this sets "ended", which releases the wait in
            // LoadMemoryAll.
            if (self && !self->ended) self->InvokeErrorCallback(ErrorCode::Unknown);
        });
}

void ThumbnailLoader::ActionAfterLoadBundle() {
    // LoadMemoryAll polls this flag to learn that it may move to the next label.
    bundleLoaded = true;
}

// ---- one asset of a bundle ----

void ThumbnailLoader::LoadAsset() {
    // A bundle already in the store goes straight to the asset step; otherwise the same step runs
    // once the queue has opened it.
    if (EncrypterCore::IsLoadedBundle(assetName)) return LoadAssetAsync();
    engine::Ref<ThumbnailLoader> self(this);
    EncrypterCoreQueue::Get().LoadBundleFromStreamAsync(
        assetName,
        [self] {
            if (self && !self->ended) self->LoadAssetAsync();
        },
        GetGameObject(),
        [self](const std::string&) {
            // A failure here, as in LoadAssetAsync, ends in CancelLoad, which runs neither
            // callback.
            if (self && !self->ended) self->CancelLoad();
        });
}

void ThumbnailLoader::LoadAssetAsync() {
    engine::Ref<ThumbnailLoader> self(this);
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

void ThumbnailLoader::ActionAfterAssetAsync(engine::Object* obj) {
    // The callback is copied first because DestroySelf gives up the object that holds it. The
    // handler therefore runs with the loader already ended.
    auto callback = resultCallback;
    DestroySelf();
    if (callback) Guarded("thumbnail asset result handler", [&] { callback(obj); });
}

// ---- event image ----

ThumbnailLoader* ThumbnailLoader::Load(const std::string& name, ResultCallback onResult,
                                       ErrorCallback onError, engine::GameObject* target) {
    auto* loader = Make();
    loader->assetName = name;
    loader->resultCallback = std::move(onResult);
    loader->errorCallback = std::move(onError);
    loader->loadTargetObject = engine::Ref<engine::GameObject>(target);
    loader->hasLoadTargetObject = true;
    // Without a target the load is over before it begins: no request is sent, no callback runs,
    // and the returned loader is already marked as ended.
    if (!target) {
        loader->CancelLoad();
        return loader;
    }
    loader->GetTexture().Forget();
    return loader;
}

engine::Task<> ThumbnailLoader::GetTexture() {
    engine::Ref<ThumbnailLoader> self(this);
    engine::net::HttpRequest request =
        engine::net::HttpRequest::Get(GenerateAssetUrl::GenerateEventUrl(assetName));
    // Ties the request to the scene object, so destroying that object cancels the download and
    // leads to the OperationCanceled branch below.
    request.BindTo(engine::Ref<engine::Object>(GetGameObject()));
    engine::net::HttpClient& http =
        TextureLoader::client ? *TextureLoader::client : engine::net::HttpClient::Default();
    engine::net::TextureDownloadResult result;
    try {
        auto download = engine::net::DownloadTextureAsync(http, request);
        result = co_await download;
    } catch (const engine::OperationCanceled&) {
        co_return;  // the loader's object went first
    }
    if (!self || self->ended) {
        // The download can finish after the loader has ended. No callback will receive the texture
        // then, so it is destroyed here.
        if (result.texture) engine::Destroy(result.texture.Get());
        co_return;
    }
    if (!result.Ok()) {
        engine::Log::Warning("event image \"{}\" was not loaded: {}", self->assetName, result.response.error);
        // The caller hears of it, rather than waiting for a texture that never comes.
        self->InvokeErrorCallback(ErrorCode::WebRequestNetworkError);
        co_return;
    }
    // From here the texture is the callback's concern; this class neither keeps nor destroys it.
    auto callback = self->resultCallback;
    self->DestroySelf();
    if (callback) Guarded("event image result handler", [&] { callback(result.texture.Get()); });
}

// ---- ends ----

void ThumbnailLoader::CancelLoad() {
    DestroySelf();
}

void ThumbnailLoader::InvokeErrorCallback(ErrorCode errorCode) {
    // The same order as on success: copy the handler, end the loader, then call. Setting "ended"
    // first also keeps later continuations from reporting a second result.
    auto callback = errorCallback;
    DestroySelf();
    if (callback) Guarded("thumbnail error handler", [&] { callback(errorCode); });
}

void ThumbnailLoader::UnLoad(const Asset& asset) {
    try {
        // False keeps objects already loaded from the bundle, so thumbnails on display stay valid.
        // A failure is only logged, and the caller is not told.
        EncrypterCore::Unload(asset.GetAssetName(), false);
    } catch (const std::exception& e) {
        engine::Log::Warning("unloading \"{}\" failed: {}", asset.GetAssetName(), e.what());
    }
}

}  // namespace mirova
