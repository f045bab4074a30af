/*
 * Turns a picture and a rectangle into textured quads, and reports the picture's size for layout.
 * Populate prefers the sprite to the texture and emits one quad or, for a sliced sprite with
 * borders, up to nine. It maps corners through the drawable's localToScreen, which must be set
 * beforehand. Border widths and the sprite's native size share one scale, so layout and drawing
 * agree.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {
// Canvas units per sprite pixel: a sprite of 100 pixels per unit is drawn one canvas unit per pixel.
float UnitsPerPixel(const Sprite& s, float multiplier) {
    // At 200 pixels per unit and a multiplier of 1 this is 0.5, so 64 pixels take 32 canvas units;
    // a larger multiplier shrinks the picture.
    return 100.0f / s.PixelsPerUnit() / multiplier;
}

// The corners run round the rectangle from (min, min) by way of (min, max). Only x and y of the
// result are kept, without a division by w.
UiQuad MakeQuad(const glm::mat4& m, const Rect& local, const Rect& uv) {
    auto tf = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
    return {{tf(local.XMin(), local.YMin()), tf(local.XMin(), local.YMax()), tf(local.XMax(), local.YMax()),
             tf(local.XMax(), local.YMin())},
            uv};
}
}  // namespace

Sprite* Image::GetSprite() const {
    return sprite_.Get();
}
void Image::SetSprite(Sprite* s) {
    sprite_ = Ref<Sprite>(s);
}
Texture* Image::GetTexture() const {
    return texture_.Get();
}
void Image::SetTexture(Texture* t) {
    texture_ = Ref<Texture>(t);
}

// A texture counts only the part uvRect shows: 256 pixels at a uv width of 0.5 give 128 units. The
// zero size without a picture makes Populate skip the aspect step.
glm::vec2 Image::NativeSize() const {
    if (auto* s = sprite_.Get()) return s->GetRect().Size() * UnitsPerPixel(*s, pixelsPerUnitMultiplier_);
    if (auto* t = texture_.Get())
        return glm::vec2(static_cast<float>(t->Width()) * uvRect_.width,
                         static_cast<float>(t->Height()) * uvRect_.height);
    return glm::vec2(0);
}

float Image::MinSize(int axis) const {
    auto* s = sprite_.Get();
    if (type_ != Type::Sliced || !s) return 0;
    glm::vec4 b = s->Border() * UnitsPerPixel(*s, pixelsPerUnitMultiplier_);
    // x and z are the borders at the two ends of axis 0, y and w those of axis 1; below their sum
    // the borders would have to shrink.
    return axis == 0 ? b.x + b.z : b.y + b.w;
}

void Image::SetNativeSize() {
    auto* rt = GetRectTransform();
    if (!rt) return;
    glm::vec2 size = NativeSize();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

bool Image::Populate(UiDrawable& d, float) const {
    auto* rt = GetRectTransform();
    if (!rt) return false;
    Rect r = rt->GetRect();
    Sprite* s = sprite_.Get();
    d.sprite = Ref<Sprite>(s);
    // With neither sprite nor texture this stays null and the quad is still emitted, as a plain
    // colour.
    d.texture = Ref<Texture>(s ? s->GetTexture() : texture_.Get());
    if (s && !s->GetTexture()) return false;  // the sprite's texture is gone
    Rect uv = s ? s->UvRect() : uvRect_;

    if (s && type_ == Type::Sliced && s->HasBorder()) {
        glm::vec4 b = s->Border() * UnitsPerPixel(*s, pixelsPerUnitMultiplier_);
        // Borders wider than the rectangle shrink together.
        float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.0f;
        // Borders of 30 and 50 in a height of 40 scale by 0.5 to 15 and 25, which leaves the
        // middle row empty.
        float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.0f;
        float xs[4] = {r.XMin(), r.XMin() + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
        float ys[4] = {r.YMin(), r.YMin() + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
        Rect px = s->GetRect();
        glm::vec4 bp = s->Border();
        // The uv rectangle covers the sprite's pixels, so 64 pixels over a uv width of 0.25 mean a
        // texture 256 wide.
        float tw = px.width / uv.width, th = px.height / uv.height;  // texture size in pixels
        // Uses the unscaled pixel borders, so a shrunken border still shows its whole part of the
        // picture.
        float us[4] = {uv.XMin(), uv.XMin() + bp.x / tw, uv.XMax() - bp.z / tw, uv.XMax()};
        float vs[4] = {uv.YMin(), uv.YMin() + bp.y / th, uv.YMax() - bp.w / th, uv.YMax()};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter_) continue;
                // A zero border or a used-up middle leaves a strip without area, which gets no
                // quad.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                d.quads.push_back(MakeQuad(d.localToScreen, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                                           Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1])));
            }
        }
        return !d.quads.empty();
    }

    Rect local = r;
    glm::vec2 native = NativeSize();
    if (preserveAspect_ && native.x > 0 && native.y > 0 && r.width > 0 && r.height > 0) {
        float aspect = native.x / native.y;
        glm::vec2 size = r.Size();
        // A square picture in a 200 x 100 rectangle: 2 > 1, so the width is cut to 100.
        if (size.x / size.y > aspect) {
            size.x = size.y * aspect;
        } else {
            size.y = size.x / aspect;
        }
        glm::vec2 pivot = rt->Pivot();
        // The pivot divides the spare room: with 100 units left over, 0.5 puts 50 on each side and
        // 0 puts them all on the max side.
        glm::vec2 min = r.Min() + (r.Size() - size) * pivot;
        local = {min.x, min.y, size.x, size.y};
    }
    if (local.width <= 0 || local.height <= 0) return false;
    d.quads.push_back(MakeQuad(d.localToScreen, local, uv));
    return true;
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite_);
    v.Field("texture", texture_);
    v.Field("uvRect", uvRect_);
    v.Field("type", type_);
    v.Field("preserveAspect", preserveAspect_);
    v.Field("fillCenter", fillCenter_);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
    // Written as a negated comparison so that NaN is replaced too; UnitsPerPixel divides by this
    // value.
    if (v.Reading() && !(pixelsPerUnitMultiplier_ > 0)) pixelsPerUnitMultiplier_ = 1;
}

}  // namespace engine
