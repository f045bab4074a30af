/*
 * Fetches one image over HTTP and reports it through a pair of callbacks. Load stores the
 * callbacks, binds the request to the scene object and starts it; the completion handler ends the
 * loader first and then calls one of the two.
 */
#include "app/assets/TextureLoader.h"

#include "app/assets/SendDownloadFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/TextureDownload.h"

namespace mirova {

TextureLoader* TextureLoader::Create() {
    auto* go = engine::GameObject::Create("TextureLoader");
    auto* send = go->AddComponent<SendDownloadFile>();
    auto* loader = go->AddComponent<TextureLoader>();
    loader->sendDownloadFile = send;
    return loader;
}

void TextureLoader::Awake() {
    // Create adds the download component first, so an Awake that runs before its assignment finds
    // that one instead of adding a second.
    if (!sendDownloadFile) {
        SendDownloadFile* send = GetGameObject()->GetComponent<SendDownloadFile>();
        if (!send) send = GetGameObject()->AddComponent<SendDownloadFile>();
        sendDownloadFile = send;
    }
}

void TextureLoader::Load(const std::string& textureUrl, ResultCallback onResult, ErrorCallback onError) {
    url = textureUrl;
    resultCallback = std::move(onResult);
    errorCallback = std::move(onError);
    if (url.empty()) {
        // An empty URL fails inside Load itself, before the caller gets control back.
        auto callback = errorCallback;
        End();
        if (callback) callback(nullptr);
        return;
    }
    engine::net::HttpRequest request = engine::net::HttpRequest::Get(url);
    request.BindTo(engine::Ref<engine::Object>(GetGameObject()));
    engine::Ref<TextureLoader> self(this);
    engine::net::HttpClient& http = client ? *client : engine::net::HttpClient::Default();
    engine::net::DownloadTexture(http, request, [self](const engine::net::TextureDownloadResult& result) {
        if (!self) return;
        // Copied out before End, because these members go with the object it destroys.
        auto onDone = self->resultCallback;
        auto onFail = self->errorCallback;
        const std::string where = self->url;
        self->End();
        // A throwing handler is logged here and does not reach the HTTP client.
        try {
            if (result.Ok()) {
                if (onDone) onDone(result.texture.Get());
            } else {
                engine::Log::Warning("texture {} was not loaded: {}", where, result.response.error);
                if (onFail) onFail(nullptr);
            }
        } catch (const std::exception& e) {
            engine::Log::Error("texture load handler failed: {}", e.what());
        }
    });
}

void TextureLoader::End() {
    if (GetGameObject()) engine::Destroy(GetGameObject());
}

}  // namespace mirova
