/*
 * Puts a captured picture into the preview image and sizes it from the screen. A texture is first
 * wrapped in a sprite and then takes the same path as a ready sprite. The size is worked out at
 * each call, so a later change of screen or canvas scale shows only after another call.
 */
#include "app/shooting/CapturePreviewPanel.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace mirova {

void CapturePreviewPanel::VisitFields(engine::FieldVisitor& v) {
    v.Field("previewImage", previewImage);
}

void CapturePreviewPanel::SetPreviewImage(engine::Texture* texture) {
    if (!texture) {
        engine::Log::Error("preview: there is no picture to show");
        return;
    }
    engine::Rect whole;
    whole.width = static_cast<float>(texture->Width());
    whole.height = static_cast<float>(texture->Height());
    SetPreviewImage(engine::Sprite::Create(texture, whole, glm::vec2(0.0f)));
}

void CapturePreviewPanel::SetPreviewImage(engine::Sprite* sprite) {
    auto* image = previewImage.Get();
    if (!image) return;
    image->SetSprite(sprite);
    float scale = 1.0f;
    if (auto* canvas = CommonDataProvider::Instance().CurrentCameraCanvas.Get()) scale = canvas->GetScale();
    // Written as a negated comparison so that NaN, as well as zero and negative scales, falls back
    // to 1 before the division below.
    if (!(scale > 0.0f)) scale = 1.0f;
    // Screen pixels are divided by the scale to get canvas units: 1920 x 1080 at scale 2 gives 960
    // x 540, and 60 % of that is 576 x 324.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(image->GetTransform()))
        rect->SetSizeDelta({static_cast<float>(engine::Screen::Width()) / scale * kPreviewRatio,
                            static_cast<float>(engine::Screen::Height()) / scale * kPreviewRatio});
}

}  // namespace mirova
