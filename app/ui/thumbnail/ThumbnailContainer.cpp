/*
 * Answers requests for pictures by name from a cache, or queues them and loads them from the asset
 * server or the app's resources. GetTexture is the one way in: the other request methods only
 * choose a URL generator or wrap the callback in a subject. It starts RequestLoadTextureAsync if
 * no loop is running; that loop moves queue entries into separate LoadTextureAsync tasks while
 * slots are free. Each load stores its result, calls the callbacks filed under its name and gives
 * its slot back. Coroutines test their own Ref after a wait before touching members, since the
 * container may be destroyed meanwhile.
 */
#include "app/ui/thumbnail/ThumbnailContainer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "engine/net/TextureDownload.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

namespace {

// How a load that brought no texture ends: the load's own task fails with it,
// and nobody reads it (the waiting callers just get no texture).
class ThumbnailLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

const std::array<std::string, 3> kImageExtensions = {".png", ".jpg", ".jpeg"};

// Whether the resource path names a picture file; anything else is no texture.
bool IsImageResource(const std::string& path) {
    // The extensions are handed to Find so that a path without one can resolve, as "star" does to
    // star.png. A path that names its file outright can still hit something else, such as
    // notes.txt, hence the check of the extension found.
    const auto file = engine::Resources::Find(path, kImageExtensions);
    if (!file) return false;
    std::string extension = file->extension().string();
    // Lowercased to match the list, so ".PNG" passes as ".png". The cast to unsigned char is
    // needed because tolower is undefined for negative char values.
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(kImageExtensions.begin(), kImageExtensions.end(), extension) != kImageExtensions.end();
}

}  // namespace

void ThumbnailContainer::Start() {
    GetGameObject()->SetName(OBJECT_NAME);
}

void ThumbnailContainer::GetTexture(const std::string& assetName, CallBack callBack, bool isCache,
                                    bool isResources, GenerateAssetUrl::GenerateImageUrl urlGenerator) {
    if (!urlGenerator) {
        urlGenerator = [](const std::string& path) { return GenerateAssetUrl::GenerateThumbnailUrl(path); };
    }
    engine::Texture* cached = nullptr;
    // A hit is answered before this method returns, so callers must be ready for the callback to
    // run on their own stack.
    if (GetCacheTexture(assetName, cached)) {
        if (callBack) callBack(cached);
        return;
    }
    // Only waiting names are merged, and the entry keeps the flags and generator of the first
    // request. A name whose load has already begun is no longer in the queue and gets a second
    // entry.
    if (!ContainsQueue(assetName)) {
        downloadActionQueue.push_back(
            ThumbnailData{isResources, assetName, isCache, std::move(urlGenerator)});
    }
    // Callbacks are filed by name and not by load, so whichever load of the name ends first calls
    // all of them.
    auto& callbacks = callBackActionsDictionary[assetName];
    if (callBack) callbacks.push_back(std::move(callBack));

    // A running loop finds the new entry by itself; a second loop would only compete for the same
    // queue.
    if (IsRunningTask()) return;
    // A loop per run: an older source is left as it is.
    cancellationToken = std::make_shared<engine::CancellationTokenSource>();
    mainTask = RequestLoadTextureAsync(cancellationToken->Token());
    mainTask->Forget();
}

void ThumbnailContainer::GetThumbnailTexture(const std::string& assetName, CallBack callBack, bool isCache,
                                             bool isResources) {
    GetTexture(assetName, std::move(callBack), isCache, isResources, nullptr);
}

ThumbnailContainer::TextureSubject ThumbnailContainer::GetTextureSubject(
    const std::string& assetName, bool isCache, bool isResources,
    GenerateAssetUrl::GenerateImageUrl urlGenerator) {
    // The callback's copy of the subject shares its state with the returned one, so a value sent
    // later reaches those who subscribed to the caller's copy.
    TextureSubject subject{engine::Ref<engine::Texture>()};
    GetTexture(
        assetName,
        [subject](engine::Texture* texture) { subject.OnNext(engine::Ref<engine::Texture>(texture)); },
        isCache, isResources, std::move(urlGenerator));
    return subject;
}

ThumbnailContainer::TextureSubject ThumbnailContainer::GetThumbnailTexture(const std::string& assetName,
                                                                           bool isCache, bool isResources) {
    return GetTextureSubject(assetName, isCache, isResources, nullptr);
}

ThumbnailContainer::TextureSubject ThumbnailContainer::GetEventTexture(const std::string& assetName,
                                                                       bool isCache, bool isResources) {
    // Differs from the thumbnail form only in the URL. The cache key is still the bare name, so an
    // event picture and a thumbnail of the same name share one entry.
    return GetTextureSubject(assetName, isCache, isResources, [](const std::string& path) {
        return GenerateAssetUrl::GenerateEventUrl(path);
    });
}

bool ThumbnailContainer::GetCacheTexture(const std::string& assetName, engine::Texture*& texture) const {
    auto it = thumbnailDictionary.find(assetName);
    // An entry whose texture has been destroyed tests as empty and counts as a miss. On a miss the
    // out parameter is left untouched.
    if (it == thumbnailDictionary.end() || !it->second) return false;
    texture = it->second.Get();
    return true;
}

bool ThumbnailContainer::ContainsQueue(const std::string& assetName) const {
    for (const auto& entry : downloadActionQueue)
        if (entry.AssetName == assetName) return true;
    return false;
}

bool ThumbnailContainer::IsRunningTask() const {
    // A loop that ended in a failure counts as ended too, so the queue never stalls behind it.
    return mainTask.has_value() && !mainTask->IsCompleted();
}

engine::Task<> ThumbnailContainer::RequestLoadTextureAsync(engine::CancellationToken token) {
    engine::Ref<ThumbnailContainer> self(this);
    // The Ref is tested before the queue because the container may have been destroyed during the
    // wait below, and the queue with it.
    while (self && !downloadActionQueue.empty()) {
        // With 5 loads in flight the test is false and a sixth starts; with 6 the loop looks again
        // in the next frame.
        if (loadCount > MAX_LOAD_REQUEST) {
            co_await engine::NextFrame(engine::Phase::Update);
            continue;
        }
        // Checked before the entry is taken out, so a cancelled loop does not drop a request it
        // has already removed.
        token.ThrowIfCancellationRequested();
        ThumbnailData data = std::move(downloadActionQueue.front());
        downloadActionQueue.pop_front();
        // Runs until its first wait (it counts itself in first); not awaited.
        LoadTextureAsync(std::move(data), token);
    }
}

// The data and token are taken by value because they live on in the coroutine's frame after the
// loop has moved to its next entry.
engine::Task<> ThumbnailContainer::LoadTextureAsync(ThumbnailData data, engine::CancellationToken token) {
    engine::Ref<ThumbnailContainer> self(this);
    ++loadCount;
    engine::Ref<engine::Texture> result;
    try {
        if (data.IsResources) {
            // A resource is read in a later frame, as a load of its own.
            co_await engine::NextFrame(engine::Phase::Update, token);
            if (self && IsImageResource(data.AssetName))
                result =
                    engine::Ref<engine::Texture>(engine::Resources::Load<engine::Texture>(data.AssetName));
        } else {
            engine::net::HttpRequest request = engine::net::HttpRequest::Get(data.Url());
            // Bound to the container's object: a fetch still running when it goes ends as cancelled,
            // whichever loop started it.
            request.BindTo(engine::Ref<engine::Object>(GetGameObject()));
            engine::net::HttpClient& http = client ? *client : engine::net::HttpClient::Default();
            engine::net::TextureDownloadResult downloaded =
                co_await engine::net::DownloadTextureAsync(http, request, token);
            if (!downloaded.Ok()) throw std::runtime_error(downloaded.response.error);
            if (!self) {
                // The picture arrived after the container went away, so no cache or caller will
                // take it and it is destroyed here.
                engine::Destroy(downloaded.texture.Get());
                co_return;
            }
            result = downloaded.texture;
        }
    } catch (...) {
        // Failure and cancellation alike become an empty result. The code below then still calls
        // the waiting callers and frees the slot, which an escaping exception would skip.
        result = {};
    }
    if (!self) co_return;

    if (result) {
        auto it = thumbnailDictionary.find(data.AssetName);
        if (it != thumbnailDictionary.end()) {
            // An existing entry is overwritten whatever IsCache says. This covers a destroyed
            // texture being replaced and a second load of a name that was already in flight.
            it->second = result;
        } else if (data.IsCache) {
            thumbnailDictionary.emplace(data.AssetName, result);
        }
    }
    auto& callbacks = callBackActionsDictionary[data.AssetName];
    // Each callback is taken off the list before it is called, so it runs once even if it asks for
    // pictures itself. The Ref is tested each round because a callback may destroy the container.
    while (self && !callbacks.empty()) {
        CallBack callBack = std::move(callbacks.front());
        callbacks.pop_front();
        try {
            callBack(result.Get());
        } catch (const std::exception& e) {
            engine::Log::Error("a thumbnail callback of \"{}\" failed: {}", data.AssetName, e.what());
        }
    }
    if (!self) co_return;
    // The slot is given back only after the callbacks, so this load still counts as in flight
    // while they run.
    --loadCount;
    if (!result) throw ThumbnailLoadError("Thumbnail texture is null:" + data.AssetName);
}

void ThumbnailContainer::OnDestroy() {
    if (cancellationToken) cancellationToken->Cancel();
    // Only cached textures are destroyed here; one loaded without caching is left to the caller
    // who received it.
    for (auto& [name, texture] : thumbnailDictionary)
        if (texture) engine::Destroy(texture.Get());
}

}  // namespace mirova
