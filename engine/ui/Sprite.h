#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

// A picture cut from a texture: a rectangle of its pixels (x from the left,
// y from the bottom row up), a pivot as a fraction of that rectangle, and
// optional nine-slice borders (left, bottom, right, top, in pixels) that keep
// their size when the picture is stretched.
class Sprite : public Object {
public:
    // nullptr (with an error logged) when the texture is missing or the
    // rectangle does not lie inside it. Borders are clamped to the rectangle.
    static std::unique_ptr<Sprite> Make(Texture* texture, const Rect& rect, glm::vec2 pivot,
                                        float pixelsPerUnit = 100.0f, glm::vec4 border = glm::vec4(0));
    // Like Make, owned by the World (released with Destroy or at the end of the app).
    static Sprite* Create(Texture* texture, const Rect& rect, glm::vec2 pivot, float pixelsPerUnit = 100.0f,
                          glm::vec4 border = glm::vec4(0));
    // A sprite over the whole texture.
    static Sprite* Create(Texture* texture, glm::vec2 pivot = glm::vec2(0.5f));

    Texture* GetTexture() const;
    const Ref<Texture>& TextureRef() const { return texture_; }
    const Rect& GetRect() const { return rect_; }
    glm::vec2 Pivot() const { return pivot_; }
    glm::vec4 Border() const { return border_; }
    bool HasBorder() const { return border_ != glm::vec4(0); }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle in texture coordinates (0..1, v = 0 at the bottom row).
    Rect UvRect() const;

private:
    Sprite() = default;
    Ref<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f};
    glm::vec4 border_{0};
    float pixelsPerUnit_ = 100;
    float textureWidth_ = 1, textureHeight_ = 1;
};

}  // namespace engine
