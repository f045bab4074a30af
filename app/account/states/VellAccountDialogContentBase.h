#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace mirova {

// The picture behind an external-account dialogue body: the thumbnail "info_vellaccount_connect"
// from the thumbnail cache (loaded when first asked for, kept by the cache), shown on Bg as a
// sprite of the whole texture; the sprite goes with the body.
class VellAccountDialogContentBase : public engine::Component {
public:
    static constexpr const char* thumbnailAssetName = "info_vellaccount_connect";

    engine::Ref<engine::Image> Bg;

    // The picture shown, or nullptr (also when there is no Bg).
    engine::Sprite* BgSprite() const;
    void SetBgSprite(engine::Sprite* sprite);

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    engine::Sprite* MadeSprite() const { return madeSprite_.Get(); }

private:
    engine::Disposable subscription_;
    engine::Ref<engine::Sprite> madeSprite_;
};

}  // namespace mirova
