#pragma once

#include <functional>
#include <string>

#include "app/assets/Asset.h"
#include "app/assets/ILoadingMessage.h"
#include "app/assets/SendDownloadFile.h"
#include "app/frame/ErrorCode.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The loader of the background package ("BackGround"): makes sure its manifest
// is on the device and read by the store, and loads one background bundle and
// its asset. Each entry point makes a new scene object "BackGroundLoader" with
// the loader and its download component. The objects the package step makes
// stay until the scene ends; a load whose object is destroyed ends without a
// callback.
class BackGroundLoader : public engine::Component, public ILoadingMessage {
public:
    using ResultCallback = std::function<void(engine::Object*)>;
    using ErrorCallback = std::function<void(ErrorCode)>;

    static constexpr const char* OBJECT_NAME = "BackGroundLoader";

    // The result callback gets no object (nullptr) once the manifest is
    // registered; a download failure gives its code.
    static BackGroundLoader* LoadPackageFile(ResultCallback resultCallback, ErrorCallback errorCallback);
    // One background bundle (fetched when missing or changed) and its asset.
    static BackGroundLoader* Load(const std::string& assetName, ResultCallback resultCallback,
                                  ErrorCallback errorCallback);
    static void UnLoad(const Asset& asset);

    void Awake() override;
    void Start() override;
    float GetProgress() const override { return 0.0f; }
    std::string GetLoadingMessage() const override { return ""; }

    engine::Task<> PackageFileLoad();
    engine::Task<> AssetFileLoad();
    void ActionAfterPackageFileLoad(ErrorCode errorCode);
    void ActionAfterFileLoad(ErrorCode errorCode);
    void ActionAfterLoadBundle();
    void ActionAfterAssetAsync(engine::Object* obj);
    void CancelLoad();

    std::string packageName;
    std::string assetName;
    ResultCallback resultCallback;
    ErrorCallback errorCallback;
    engine::Ref<SendDownloadFile> sendDownloadFile;

private:
    static BackGroundLoader* Make();
    void Fail(ErrorCode code);

    bool ended = false;
};

}  // namespace mirova
