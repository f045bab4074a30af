#pragma once

#include <memory>
#include <optional>

#include "app/characters/ClothPushThumbnailButtonDataList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// The home scene's costume row: pushes publish the pushed costume; no pick of its own.
class ClothContentListForPushThumbnail : public engine::Component {
public:
    engine::Ref<engine::RectTransform> scrollContent;

    void Generate(const ClothPushThumbnailButtonDataList& dataList);
    void PushButton(const std::shared_ptr<ClothPushThumbnailButtonData>& datum);
    // Made on first read; pushes before that emit nothing.
    const engine::Subject<std::shared_ptr<ClothPushThumbnailButtonData>>& OnClothButtonPushed();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::optional<engine::Subject<std::shared_ptr<ClothPushThumbnailButtonData>>> clothButtonPushSubject;
};

}  // namespace mirova
