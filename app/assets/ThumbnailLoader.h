#pragma once

#include <functional>
#include <string>

#include "app/assets/Asset.h"
#include "app/assets/ILoadingMessage.h"
#include "app/assets/SendDownloadFile.h"
#include "app/frame/ErrorCode.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The loader of the thumbnail package ("Thumbnail"): makes sure its manifest is
// on the device and read by the store, preloads every bundle of the package
// into the store (one after another), and fetches single event images. Each
// entry point makes a new scene object "ThumbnailLoader" with the loader and
// its download component; the object does not survive a scene change, and a
// load whose object is destroyed ends without a callback.
class ThumbnailLoader : public engine::Component, public ILoadingMessage {
public:
    using ResultCallback = std::function<void(engine::Object*)>;
    using PreloadCallback = std::function<void(bool)>;
    using ErrorCallback = std::function<void(ErrorCode)>;

    static constexpr const char* OBJECT_NAME = "ThumbnailLoader";

    // The package step: the result callback gets no object (nullptr) once the
    // manifest is registered; a download failure gives its code and destroys
    // the loader's object.
    static ThumbnailLoader* LoadPackageFile(ResultCallback resultCallback, ErrorCallback errorCallback);
    // Loads every bundle of the package, in manifest order; the package step
    // must have run before (else the store's failure ends the task, with no
    // callback). The result callback gets true after the last bundle.
    static engine::Task<> LoadMemoryAll(PreloadCallback resultCallback, ErrorCallback errorCallback);
    // Fetches the event image `assetName` (the asset server's "/Event/" folder)
    // as a texture. Ends without a callback once `loadTargetObject` is gone.
    static ThumbnailLoader* Load(const std::string& assetName, ResultCallback resultCallback,
                                 ErrorCallback errorCallback, engine::GameObject* loadTargetObject);
    // Unloads the asset's bundle, keeping the objects loaded from it.
    static void UnLoad(const Asset& asset);
    // Forgets that the package was read empty in this run (with the store's StaticReset).
    static void StaticReset() { packageReadEmpty = false; }

    void Awake() override;
    void Start() override;
    void Update() override;
    float GetProgress() const override { return 0.0f; }
    std::string GetLoadingMessage() const override { return ""; }

    // Steps (public for the tests and for the states that drive them).
    engine::Task<> PackageFileLoad();
    engine::Task<ErrorCode> AssetFileLoad();
    void ActionAfterPackageFileLoad(ErrorCode errorCode);
    void ActionAfterFileLoad(ErrorCode errorCode);
    void ActionAfterLoadBundle();
    void LoadAsset();
    void LoadAssetAsync();
    void ActionAfterAssetAsync(engine::Object* obj);
    void CancelLoad();
    void InvokeErrorCallback(ErrorCode errorCode);
    engine::Task<> GetTexture();

    const std::string& GetAssetName() const { return assetName; }
    bool IsBundleLoaded() const { return bundleLoaded; }

    std::string packageName;
    std::string assetName;
    ResultCallback resultCallback;
    ErrorCallback errorCallback;
    engine::Ref<SendDownloadFile> sendDownloadFile;
    bool bundleLoaded = false;
    bool hasLoadTargetObject = false;
    engine::Ref<engine::GameObject> loadTargetObject;

private:
    static ThumbnailLoader* Make();
    void DestroySelf();

    bool ended = false;
    // The store keeps an empty manifest unregistered, so "read, and it has no bundles" is
    // remembered here: the preload then has nothing to do rather than failing.
    static inline bool packageReadEmpty = false;
};

}  // namespace mirova
