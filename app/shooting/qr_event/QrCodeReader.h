#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace engine::ar {
class ARCameraManager;
struct ARCameraFrameEventArgs;
}  // namespace engine::ar
namespace engine::media {
class QrCodeDecoder;
}

namespace mirova {

// Reads QR codes from the AR camera's frames, one frame at a time, on the main thread. Each frame
// is converted to a half-size picture mirrored left to right and handed to the decoder; a decoded
// text goes to the callback at once. Switched off, a frame costs only the flag test.
class QrCodeReader {
public:
    // The decode picture: RGBA32 rows from the top.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    QrCodeReader(engine::ar::ARCameraManager* cameraManager,
                 std::function<void(const std::string&)> onReadQRCode);
    ~QrCodeReader();
    QrCodeReader(const QrCodeReader&) = delete;
    QrCodeReader& operator=(const QrCodeReader&) = delete;

    bool IsActive = true;
    bool IsProcess = false;

    // On: reads the next frame. Off: releases the picture and the decoder.
    void Active(bool activeFlag);
    void OnCameraFrameReceived(const engine::ar::ARCameraFrameEventArgs& eventArgs);
    // Fills (and on first use makes) the decode picture from the latest camera image; false when
    // the camera had none to give.
    bool UpdateCameraImage();
    std::optional<std::string> Read(const Picture& tex);
    void Dispose();

    const Picture* DecodePicture() const { return _texture.get(); }

private:
    std::unique_ptr<Picture> _texture;
    std::unique_ptr<engine::media::QrCodeDecoder> _barcodeReader;
    engine::Ref<engine::ar::ARCameraManager> _cameraManager;
    std::function<void(const std::string&)> OnReadQRCode;
    engine::Disposable subscription;
};

}  // namespace mirova
