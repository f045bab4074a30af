#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Texture.h"

namespace engine::net {

struct TextureDownloadResult {
    HttpResponse response;   // LocalError (with the reason) when the bytes were not an image
    Ref<Texture> texture;    // owned by the World; empty unless the download succeeded
    bool Ok() const { return response.Ok() && static_cast<bool>(texture); }
};

// Downloads an image (PNG or JPEG) into a new texture. The bytes are decoded
// on the client's worker thread; the texture is made on the main loop and is
// owned by the World (Destroy it when done with it).
HttpClient::RequestId DownloadTexture(HttpClient& client, HttpRequest request,
                                      std::function<void(const TextureDownloadResult&)> onComplete);
Task<TextureDownloadResult> DownloadTextureAsync(HttpClient& client, HttpRequest request,
                                                 CancellationToken token = {});

}  // namespace engine::net
