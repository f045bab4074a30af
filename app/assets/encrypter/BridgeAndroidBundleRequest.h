#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/encrypter/EncrypterRequest.h"

namespace Tumbra::Encrypter {

// A load of a bundle held inside the app package (the streaming-assets
// folder), which can only be fetched whole: the fetch and the chunked
// decryption both run on a worker, and the result is handed over on the main
// thread. Nothing here blocks the main thread.
class BridgeAndroidBundleRequest : public EncrypterRequest, public std::enable_shared_from_this<BridgeAndroidBundleRequest> {
public:
    BridgeAndroidBundleRequest(std::string labelName, std::string password, std::string hash, std::uint32_t bufferSize,
                               std::int32_t loadSpeed);

    float progress() const override;
    bool isDone() const override { return state_ != EncrypterRequestState::Loading; }

    // Receives the decrypted file (the store opens the bundle from it).
    Action<std::vector<std::uint8_t>&> completed2;

    // Begins the fetch of a path (a plain path or a file:// URL) on a worker.
    void StartLoad(const std::string& path);

    // Worker: deciphers the fetched bytes in chunks from position 0.
    static std::vector<std::uint8_t> WaitDecrypt(const std::vector<std::uint8_t>& bytes, const std::string& password,
                                                 const std::string& hash, std::uint32_t bufferSize, std::int32_t loadSpeed,
                                                 std::atomic<float>* decryptProgress);

    // Turns a failure into the store's message (set by the store).
    std::function<std::string(const std::string&)> failureMessage_;

private:
    std::string password;
    std::string hash;
    std::uint32_t bufferSize;
    std::int32_t loadSpeed;
    std::vector<std::uint8_t> data;
    bool operationStarted_ = false;
    std::shared_ptr<std::atomic<float>> fileLoadProgress = std::make_shared<std::atomic<float>>(0.0f);
    std::shared_ptr<std::atomic<float>> decryptProgress = std::make_shared<std::atomic<float>>(0.0f);
};

}  // namespace Tumbra::Encrypter
