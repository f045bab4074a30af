#pragma once

#include <optional>
#include <string>

#include "app/assets/AssetBundleUrl.h"
#include "app/assets/FileSavePath.h"

namespace mirova {

// One file to fetch and where to keep it. When the hash the file must have is
// known (40 hexadecimal digits of SHA-1), a download that does not match it
// never takes the file's place.
class DownloadFileRequest {
public:
    DownloadFileRequest(AssetBundleUrl assetBundleUrl, FileSavePath fileSavePath,
                        std::optional<std::string> expectedHash = std::nullopt)
        : assetBundleUrl(std::move(assetBundleUrl)),
          fileSavePath(std::move(fileSavePath)),
          expectedHash(std::move(expectedHash)) {}

    const AssetBundleUrl& GetAssetBundleUrl() const { return assetBundleUrl; }
    const FileSavePath& GetFileSavePath() const { return fileSavePath; }
    const std::optional<std::string>& GetExpectedHash() const { return expectedHash; }

private:
    AssetBundleUrl assetBundleUrl;
    FileSavePath fileSavePath;
    std::optional<std::string> expectedHash;
};

}  // namespace mirova
