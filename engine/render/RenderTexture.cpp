/*
 * Describes an off-screen target on the CPU side (size, depth, format, version) and leaves its GPU
 * storage to the render system's resources, which look it up by object. It also keeps the one
 * active texture and a pool of temporaries that is a service of the Application. A temporary stays
 * marked in use from GetTemporary until ReleaseTemporary, and the pool owns it throughout.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

Ref<RenderTexture> g_active;

// The Application's temporary render textures: free ones are handed out
// again for the same size and depth.
struct TemporaryPool {
    struct Entry {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Entry> entries;
};

}  // namespace

// A positive depth becomes 24, so asking for 16 gives 24, while 0 or -1 gives no depth buffer.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth > 0 ? 24 : 0), format_(format) {}

RenderTexture::~RenderTexture() = default;

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Nothing is freed here; the new version marks storage made for the old size as out of date.
    ++version_;
}

bool RenderTexture::Create() {
    auto* rs = render::RenderSystem::CurrentOrNull();
    if (!rs) return false;
    rs->Resources().GetTarget(*this);
    return true;
}

void RenderTexture::Release() {
    if (auto* rs = render::RenderSystem::CurrentOrNull()) rs->Resources().Forget(*this);
}

bool RenderTexture::IsCreated() const {
    auto* rs = render::RenderSystem::CurrentOrNull();
    return rs && rs->Resources().HasTarget(*this);
}

RenderTexture* RenderTexture::Active() {
    return g_active.Get();
}
void RenderTexture::SetActive(RenderTexture* texture) {
    g_active = Ref<RenderTexture>(texture);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth) {
    auto& pool = Application::Current().GetService<TemporaryPool>();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Rounded as in the constructor, or a request for 16 would never match a pooled 24.
    int d = depth > 0 ? 24 : 0;
    for (auto& e : pool.entries) {
        if (!e.inUse && e.texture->Width() == width && e.texture->Height() == height &&
            e.texture->Depth() == d) {
            e.inUse = true;
            // The old pixels are still in a reused texture, so the caller has to clear it.
            return e.texture.get();
        }
    }
    // Entries may move when the vector grows, but the textures stay put behind their unique_ptr,
    // so pointers handed out earlier remain valid.
    pool.entries.push_back({std::make_unique<RenderTexture>(width, height, d), true});
    pool.entries.back().texture->SetName("TempBuffer");
    return pool.entries.back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    auto* app = Application::CurrentOrNull();
    auto* pool = app ? app->FindService<TemporaryPool>() : nullptr;
    if (!pool || !texture) return;
    // A pointer that is not from the pool matches no entry and is ignored.
    for (auto& e : pool->entries)
        if (e.texture.get() == texture) e.inUse = false;
}

std::vector<std::uint8_t> RenderTexture::ReadPixels(int channels) {
    return render::RenderSystem::Current().ReadPixels(this, 0, 0, width_, height_, channels);
}

}  // namespace engine
