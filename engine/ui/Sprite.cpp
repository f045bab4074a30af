/*
 * Builds sprites from a texture and a pixel rectangle, and converts that rectangle to texture
 * coordinates. Make does the checking and clamping; both forms of Create go through it and hand
 * the result to the current World. UvRect uses the size the texture has now, and falls back on the
 * size noted in Make when the texture is gone.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Texture.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Make(Texture* texture, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit,
                                     glm::vec4 border) {
    if (!texture) {
        Log::Error("Sprite: no texture");
        return nullptr;
    }
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // Tested apart because comparisons with NaN are false, so a NaN would slip through the range
    // checks below.
    bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                  std::isfinite(rect.height);
    if (!finite || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.XMax() > tw ||
        rect.YMax() > th) {
        Log::Error("Sprite: rectangle ({}, {}, {}, {}) is not inside the {} x {} texture \"{}\"", rect.x,
                   rect.y, rect.width, rect.height, texture->Width(), texture->Height(), texture->Name());
        return nullptr;
    }
    std::unique_ptr<Sprite> s(new Sprite());
    s->texture_ = Ref<Texture>(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero, negative, infinite and NaN values fall back to 100.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
    border = glm::max(border, glm::vec4(0));
    // Left and bottom are served first, right and top get what remains, so opposite borders never
    // overlap: with width 10, left 8 and right 5, right becomes 2.
    border.x = std::min(border.x, rect.width);
    border.z = std::min(border.z, rect.width - border.x);
    border.y = std::min(border.y, rect.height);
    border.w = std::min(border.w, rect.height - border.y);
    s->border_ = border;
    s->textureWidth_ = tw;
    s->textureHeight_ = th;
    return s;
}

Sprite* Sprite::Create(Texture* texture, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit,
                       glm::vec4 border) {
    auto s = Make(texture, rect, pivot, pixelsPerUnit, border);
    if (!s) return nullptr;
    return static_cast<Sprite*>(World::Current().AdoptAsset(std::move(s)));
}

Sprite* Sprite::Create(Texture* texture, glm::vec2 pivot) {
    // Passed on without a texture so that Make logs the error.
    if (!texture) return Create(nullptr, Rect{}, pivot);
    return Create(texture,
                  Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                  pivot);
}

Texture* Sprite::GetTexture() const {
    return texture_.Get();
}

Rect Sprite::UvRect() const {
    // The texture may have been reloaded at another size since.
    float tw = textureWidth_, th = textureHeight_;
    if (auto* t = texture_.Get()) {
        tw = static_cast<float>(t->Width());
        th = static_cast<float>(t->Height());
    }
    // The rectangle stays in pixels: x = 32 gives 0.5 on a texture 64 wide, and 0.25 once it is
    // 128 wide.
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

}  // namespace engine
