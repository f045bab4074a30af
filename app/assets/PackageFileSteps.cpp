/*
 * Fetches a package's manifest or one of its bundles when the local copy does not already serve.
 * Both coroutines test the local state first, then require a download component, then await its
 * result and pass the code on unchanged. AssetFileLoad takes the bundle's hash from the manifest
 * data, so the package has to be registered before it runs.
 */
#include "app/assets/PackageFileSteps.h"

#include <filesystem>
#include <optional>

#include "app/assets/AssetBundleUrl.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/DownloadFileRequest.h"
#include "app/assets/FileSavePath.h"
#include "app/assets/encrypter/EncrypterCore.h"

namespace mirova {

using Tumbra::Encrypter::EncrypterCore;

engine::Task<ErrorCode> PackageFileSteps::PackageFileLoad(engine::Ref<SendDownloadFile> send,
                                                          std::string packageName) {
    // Tested before send, so a registered package yields Ok even without a download component.
    if (EncrypterCore::CheckAdditionalBundleLoaded(packageName)) co_return ErrorCode::Ok;
    if (!send) co_return ErrorCode::WebRequestNetworkError;
    DownloadFileRequest request(AssetBundleUrl::InstanceByAssetName(packageName, std::nullopt),
                                FileSavePath::InstanceByAssetName(packageName));
    auto download = send->Send(request);
    const ErrorCode code = co_await download;
    co_return code;
}

engine::Task<ErrorCode> PackageFileSteps::AssetFileLoad(engine::Ref<SendDownloadFile> send,
                                                        std::string label) {
    const FileSavePath path = FileSavePath::InstanceByAssetName(label);
    if (std::filesystem::exists(path.GetValue()) && EncrypterCore::CheckAddtionalFileHash(label))
        co_return ErrorCode::Ok;
    if (!send) co_return ErrorCode::WebRequestNetworkError;
    std::optional<std::string> expected;
    const std::string manifestHash = EncrypterCore::GetManifestHash(label);
    // An empty manifest hash leaves expected unset, so the request carries no hash to compare
    // with.
    if (!manifestHash.empty()) expected = manifestHash;
    DownloadFileRequest request(AssetBundleUrl::InstanceByAssetName(label, std::nullopt), path, expected);
    auto download = send->Send(request);
    const ErrorCode code = co_await download;
    co_return code;
}

void PackageFileSteps::SetupStorePath() {
    // An unset and an empty path both count as not chosen; a path already set is left alone.
    if (!EncrypterCore::customPath || EncrypterCore::customPath->empty()) AssetLoader::SetupStorePath();
}

}  // namespace mirova
