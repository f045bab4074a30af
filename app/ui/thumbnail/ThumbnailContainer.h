#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/assets/GenerateAssetUrl.h"
#include "app/frame/SingletonComponent.h"
#include "app/ui/thumbnail/ThumbnailData.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Texture.h"

namespace engine::net {
class HttpClient;
}

namespace mirova {

// The process-wide cache of small pictures (asset thumbnails, event banners,
// pictures of the app's own resources), asked for by name. A cached name is
// answered at once; otherwise the request is queued and loaded, at most six
// loads at a time, and requests for a name still waiting share one load.
// When a name's load ends, every caller waiting for it is called, with the
// texture or with none. Everything runs on the main loop.
class ThumbnailContainer : public SingletonComponent<ThumbnailContainer> {
public:
    using CallBack = std::function<void(engine::Texture*)>;
    using TextureSubject = engine::BehaviorSubject<engine::Ref<engine::Texture>>;

    // A new load starts while no more than this many are in flight, so six run at once.
    static constexpr int MAX_LOAD_REQUEST = 5;
    static constexpr const char* OBJECT_NAME = "ThumbnailContainerObject";

    ThumbnailContainer() = default;

    void GetTexture(const std::string& assetName, CallBack callBack, bool isCache, bool isResources,
                    GenerateAssetUrl::GenerateImageUrl urlGenerator);
    void GetThumbnailTexture(const std::string& assetName, CallBack callBack, bool isCache, bool isResources);

    // A subject holding the latest texture: empty at first, then the cached
    // texture at once or the load's result later (empty again on failure).
    TextureSubject GetTextureSubject(const std::string& assetName, bool isCache, bool isResources,
                                     GenerateAssetUrl::GenerateImageUrl urlGenerator);
    TextureSubject GetThumbnailTexture(const std::string& assetName, bool isCache, bool isResources);
    TextureSubject GetEventTexture(const std::string& assetName, bool isCache, bool isResources);

    // True when the cache holds a live texture under the name, handed out in `texture`.
    bool GetCacheTexture(const std::string& assetName, engine::Texture*& texture) const;
    // True when an entry of exactly this name waits for a load.
    bool ContainsQueue(const std::string& assetName) const;
    // True while a load loop has been started and has not ended.
    bool IsRunningTask() const;

    engine::Task<> RequestLoadTextureAsync(engine::CancellationToken token);
    engine::Task<> LoadTextureAsync(ThumbnailData data, engine::CancellationToken token);

    // Loads in flight now.
    int LoadCount() const { return loadCount; }
    // Entries waiting for a load.
    std::size_t QueueCount() const { return downloadActionQueue.size(); }

    void Start() override;
    void OnDestroy() override;

    // The client server loads go through (tests may set their own; null: HttpClient::Default()).
    static inline engine::net::HttpClient* client = nullptr;

private:
    std::map<std::string, engine::Ref<engine::Texture>> thumbnailDictionary;
    std::map<std::string, std::deque<CallBack>> callBackActionsDictionary;
    std::deque<ThumbnailData> downloadActionQueue;
    std::shared_ptr<engine::CancellationTokenSource> cancellationToken;
    std::optional<engine::Task<>> mainTask;
    int loadCount = 0;
};

}  // namespace mirova
