/*
 * Builds the download URL of a bundle or manifest from the provisioned server address, the
 * platform folder and the hashed name. Provisioning must be present and the platform must be
 * Android or iPhone, otherwise the build throws. The parts are joined one at a time, and the time
 * query comes last.
 */
#include "app/assets/AssetBundleUrl.h"

#include <ctime>
#include <stdexcept>

#include "app/assets/AssetNameRule.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/net/HttpForm.h"

namespace mirova {

AssetBundleUrl AssetBundleUrl::InstanceByAsset(const Asset& asset) {
    // Checked before hashing, because the hash is taken of the name as written. The by-name
    // variant makes no such check.
    AssetNameRule::Check(asset.GetAssetName());
    return InstanceByAssetName(asset.GetAssetName(), asset.GetAdvancedDireName());
}

AssetBundleUrl AssetBundleUrl::InstanceByAssetName(const std::string& name,
                                                   const std::optional<std::string>& advancedDireName) {
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    if (!provisioning) throw std::runtime_error("the asset server is not known yet (no provisioning)");
    const std::string directory = MakePlatformDirectory(advancedDireName);
    std::string url = Join(provisioning->AssetBundleUrl(), directory);
    url = Join(url, Tumbra::Encrypter::GetNameHashText(name));
    // The query changes every second, so a cache keyed by the whole URL does not answer with an
    // older copy.
    return AssetBundleUrl(url + "?t=" + TimeQueryValue());
}

std::string AssetBundleUrl::MakePlatformDirectory(const std::optional<std::string>& advancedDireName) {
    auto& platform = CommonDataProvider::Instance().MyPlatformType();
    std::string folder;
    if (platform.IsAndroid()) {
        folder = "Android";
    } else if (platform.IsIphone()) {
        folder = "iOS";
    } else {
        throw std::runtime_error("Invalid PlatformType");
    }
    std::string directory = Join(folder, directoryName);
    // The extra directory goes in front of the platform folder: "x" on Android gives "x/Android/"
    // and then directoryName. An empty one counts as absent.
    if (advancedDireName && !advancedDireName->empty()) directory = Join(*advancedDireName, directory);
    return directory;
}

std::string AssetBundleUrl::Join(const std::string& left, const std::string& right) {
    if (left.empty()) return right;
    return left.back() == '/' ? left + right : left + "/" + right;
}

std::string AssetBundleUrl::TimeQueryValue() {
    const auto now = clock ? clock() : std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // A four-digit year makes 19 characters plus the terminator, which fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return engine::net::UrlEncodedForm::Escape(text);
}

}  // namespace mirova
