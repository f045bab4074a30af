#pragma once

#include <exception>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Texture.h"

namespace engine::net {
class HttpClient;
}

namespace mirova {

class SendDownloadFile;

// Loads one image by URL into a texture (a component on its own scene object,
// which it destroys when the load has ended). Failures reach the error
// callback without a failure object; a load whose object is destroyed first
// ends without a callback.
class TextureLoader : public engine::Component {
public:
    // Kept for the loader's settings; the texture request uses the client's default timeout.
    static constexpr int WEBREQUEST_TIMEOUT = 1000;
    using ResultCallback = std::function<void(engine::Texture*)>;
    using ErrorCallback = std::function<void(const std::exception*)>;

    // A new scene object "TextureLoader" with a TextureLoader and a SendDownloadFile.
    static TextureLoader* Create();

    void Load(const std::string& url, ResultCallback resultCallback, ErrorCallback errorCallback);
    void Awake() override;

    // The client used (tests may set their own; null: HttpClient::Default()).
    static inline engine::net::HttpClient* client = nullptr;

private:
    void End();

    std::string url;
    ResultCallback resultCallback;
    ErrorCallback errorCallback;
    engine::Ref<SendDownloadFile> sendDownloadFile;
};

}  // namespace mirova
