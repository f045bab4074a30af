/*
 * Fetches an image over HTTP and turns it into a texture in two steps. PrepareDecode hangs the
 * decoder on the request, so the pixels arrive in the response's payload; Finish then builds the
 * texture from them and hands it to the World. The callback form and the awaitable form share both
 * steps.
 */
#include "engine/net/TextureDownload.h"

#include "engine/core/World.h"
#include "engine/ui/ImageDecoder.h"

namespace engine::net {
namespace {

void PrepareDecode(HttpRequest& request) {
    request.method = HttpMethod::Get;
    // The decoder reads the body, which a download to a file leaves empty.
    request.downloadPath.reset();
    // Decoding is too heavy for a frame; a failure becomes a LocalError with its reason.
    request.onWorkerDone = [](HttpResponse& r) { r.payload = ImageDecoder::Decode(r.Bytes()); };
}

TextureDownloadResult Finish(const HttpResponse& response) {
    TextureDownloadResult result{response, {}};
    if (!response.Ok()) return result;
    // image points into the caller's response, not into the copy in result, so clearing that
    // copy's payload below does not touch it.
    const auto* image = std::any_cast<ImageDecoder::Image>(&response.payload);
    if (!image) {
        result.response.result = HttpResultKind::LocalError;
        result.response.error = "the answer was not decoded as an image";
        return result;
    }
    auto texture = std::make_unique<Texture>(image->width, image->height,
                                             image->channels == 4 ? TextureFormat::RGBA8 : TextureFormat::RGB8);
    texture->SetPixels(image->pixels);
    result.response.payload.reset();  // the pixels now live in the texture
    result.response.body.clear();
    result.texture = static_cast<Texture*>(World::Current().AdoptAsset(std::move(texture)));
    return result;
}

}  // namespace

HttpClient::RequestId DownloadTexture(HttpClient& client, HttpRequest request,
                                      std::function<void(const TextureDownloadResult&)> onComplete) {
    PrepareDecode(request);
    return client.Send(std::move(request), [onComplete = std::move(onComplete)](const HttpResponse& r) {
        auto result = Finish(r);
        if (onComplete) onComplete(result);
    });
}

Task<TextureDownloadResult> DownloadTextureAsync(HttpClient& client, HttpRequest request, CancellationToken token) {
    PrepareDecode(request);
    auto send = client.SendAsync(std::move(request), std::move(token));
    // A canceled wait ends the task here, so Finish does not run and no texture is made.
    HttpResponse response = co_await send;
    co_return Finish(response);
}

}  // namespace engine::net
