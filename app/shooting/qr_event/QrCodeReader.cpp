/*
 * Pulls a picture from the camera whenever a frame is announced, decodes it and reports the text,
 * all inside the frame event. The event's arguments are not used; the image is fetched from the
 * camera manager. The callback may switch the reader off or on while it runs, so the flags are
 * read only at the start of a frame and the picture is not touched after the callback.
 */
#include "app/shooting/qr_event/QrCodeReader.h"

#include <exception>

#include "engine/ar/ARCameraManager.h"
#include "engine/ar/ARCpuImage.h"
#include "engine/media/QrCodeDecoder.h"

namespace mirova {

QrCodeReader::QrCodeReader(engine::ar::ARCameraManager* cameraManager,
                           std::function<void(const std::string&)> onReadQRCode)
    : _cameraManager(cameraManager), OnReadQRCode(std::move(onReadQRCode)) {
    IsActive = true;
    // Without a camera manager nothing is subscribed and the reader stays silent. The handler
    // holds a bare pointer to this reader, so the subscription has to end before the reader does;
    // the destructor sees to that.
    if (cameraManager) {
        subscription = cameraManager->FrameReceived().Subscribe(
            [this](const engine::ar::ARCameraFrameEventArgs& args) { OnCameraFrameReceived(args); });
    }
}

QrCodeReader::~QrCodeReader() {
    Dispose();
}

void QrCodeReader::Active(bool activeFlag) {
    if (activeFlag) {
        IsActive = true;
        IsProcess = false;
        return;
    }
    IsActive = false;
    _texture.reset();
    _barcodeReader.reset();
}

void QrCodeReader::OnCameraFrameReceived(const engine::ar::ARCameraFrameEventArgs&) {
    if (!IsActive || IsProcess) return;
    IsProcess = true;
    try {
        if (UpdateCameraImage() && _texture) {
            if (auto text = Read(*_texture); text && !text->empty()) {
                const std::string decoded = *text;
                if (OnReadQRCode) OnReadQRCode(decoded);
            }
        }
    } catch (const std::exception&) {
        // A bad frame is skipped; the next one is read again.
    }
    // Only the busy mark is cleared. If the callback switched the reader off, IsActive stays false
    // and the next frame is ignored.
    IsProcess = false;
}

bool QrCodeReader::UpdateCameraImage() {
    auto* camera = _cameraManager.Get();
    if (!camera) return false;
    engine::ar::ARCpuImage image;
    if (!camera->TryAcquireLatestCpuImage(image) || !image.Valid()) return false;
    engine::ar::ARCpuImage::ConversionParams params;
    params.inputRect = {0, 0, image.Width(), image.Height()};
    // Half of each side leaves a quarter of the pixels to decode: 1920 × 1080 becomes 960 × 540.
    params.outputDimensions = {image.Width() / 2, image.Height() / 2};
    params.transformation = engine::ar::ARCpuImage::Transformation::MirrorY;
    const std::size_t size = engine::ar::ARCpuImage::GetConvertedDataSize(params);
    if (size == 0) return false;
    // The buffer is kept from frame to frame and made anew only when the camera's image size
    // changes or Active(false) has released it.
    if (!_texture || _texture->width != params.outputDimensions.x ||
        _texture->height != params.outputDimensions.y) {
        _texture = std::make_unique<Picture>();
        _texture->width = params.outputDimensions.x;
        _texture->height = params.outputDimensions.y;
        _texture->rgba.assign(size, 0);
    }
    return image.Convert(params, _texture->rgba);
}

std::optional<std::string> QrCodeReader::Read(const Picture& tex) {
    if (!_barcodeReader) _barcodeReader = std::make_unique<engine::media::QrCodeDecoder>();
    return _barcodeReader->Decode(tex.rgba, tex.width, tex.height, 4);
}

void QrCodeReader::Dispose() {
    subscription.Dispose();
    _texture.reset();
}

}  // namespace mirova
