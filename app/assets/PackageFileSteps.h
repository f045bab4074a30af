#pragma once

#include <string>

#include "app/assets/SendDownloadFile.h"
#include "app/frame/ErrorCode.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace mirova {

// The two file steps of the package loaders, through the loader's own download
// component. Each yields 0 or 1001; a URL that cannot be made (no provisioning,
// an unsupported platform) is raised to the caller.
class PackageFileSteps {
public:
    // The package's manifest: nothing to do when the store has it registered,
    // else downloaded to its cache file. The manifest is not read here.
    static engine::Task<ErrorCode> PackageFileLoad(engine::Ref<SendDownloadFile> send,
                                                   std::string packageName);
    // One bundle of a registered package: nothing to do when the cached file
    // has the manifest's SHA-1, else downloaded (a download that does not match
    // the manifest's hash never replaces the cached file).
    static engine::Task<ErrorCode> AssetFileLoad(engine::Ref<SendDownloadFile> send, std::string label);
    // Points the store at the download folder when nothing has yet.
    static void SetupStorePath();
};

}  // namespace mirova
