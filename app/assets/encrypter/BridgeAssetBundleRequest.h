#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/assets/encrypter/EncrypterRequest.h"
#include "app/assets/encrypter/SeekableAesStream.h"
#include "engine/bundle/AssetBundleCreateRequest.h"
#include "engine/bundle/AssetBundleRequest.h"

namespace Tumbra::Encrypter {

// A request that follows an engine asset load (asset mode), an engine bundle
// opening (stream mode), or a worker that reads and decrypts a whole file in
// chunks (worker mode).
class BridgeAssetBundleRequest : public EncrypterRequest, public std::enable_shared_from_this<BridgeAssetBundleRequest> {
public:
    // Asset mode; the engine request may be attached later (a load that waits for its bundle).
    BridgeAssetBundleRequest(std::shared_ptr<engine::AssetBundleRequest> assetBundleRequest, std::string labelName,
                             std::string name);
    // Stream mode.
    BridgeAssetBundleRequest(std::shared_ptr<engine::AssetBundleCreateRequest> assetBundleCreateRequest,
                             std::string labelName);
    // Worker mode; call Mode2 (the store does) once completed2 is attached.
    BridgeAssetBundleRequest(std::shared_ptr<SeekableAesStream> cryptStream, std::string labelName, std::int64_t filesize,
                             std::uint32_t bufferSize, std::int32_t loadSpeed);

    engine::Object* asset() const override;
    float progress() const override;
    bool isDone() const override;

    // Adds a completion handler that hands the asset on as T; an asset of
    // another type fails the request instead.
    template <class T>
    void Set(std::function<void(T*)> action) {
        completed += [this, action](engine::Object* o) {
            auto* t = dynamic_cast<T*>(o);
            if (o && !t) throw std::bad_cast();
            action(t);
        };
    }

    // Worker mode: receives the decrypted file.
    Action<std::vector<std::uint8_t>&> completed2;

    void AttachAssetRequest(std::shared_ptr<engine::AssetBundleRequest> request);
    void AttachCreateRequest(std::shared_ptr<engine::AssetBundleCreateRequest> request);
    std::shared_ptr<engine::AssetBundleCreateRequest> CreateRequest() const { return assetBundleCreateRequest; }
    std::shared_ptr<engine::AssetBundleRequest> AssetRequest() const { return assetBundleRequest; }

    // Starts the worker read (worker mode).
    void Mode2(std::int64_t fileSize);

    // Worker: reads the whole file through the cipher stream in chunks.
    static std::vector<std::uint8_t> LoadDataFromMemoryAsync(SeekableAesStream& stream, std::int64_t fileSize,
                                                             std::uint32_t bufferSize, std::int32_t loadSpeed,
                                                             std::atomic<float>* progress);

private:
    std::shared_ptr<engine::AssetBundleRequest> assetBundleRequest;
    std::shared_ptr<engine::AssetBundleCreateRequest> assetBundleCreateRequest;
    std::shared_ptr<SeekableAesStream> cryptStream;
    std::uint32_t bufferSize = 32;
    std::int32_t loadSpeed = 2;
    std::vector<std::uint8_t> data;
    bool workerMode_ = false;
    std::shared_ptr<std::atomic<float>> progressCell_;
    std::shared_ptr<std::atomic<bool>> doneCell_;

public:
    // Turns a worker failure into the store's message (set by the store).
    std::function<std::string(const std::string&)> failureMessage_;
};

}  // namespace Tumbra::Encrypter
