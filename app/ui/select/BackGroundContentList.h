#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/assets/BackGroundPushThumbnailButtonData.h"
#include "app/assets/BackGroundPushThumbnailButtonDataList.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class RectTransform;
}

namespace mirova {

class PushThumbnailButton;

// The background row: pushes publish the pushed background; the marks follow the owned list.
class BackGroundContentList : public engine::Component {
public:
    using DataPtr = std::shared_ptr<BackGroundPushThumbnailButtonData>;
    using Entry = std::pair<engine::Ref<PushThumbnailButton>, DataPtr>;

    engine::Ref<engine::RectTransform> scrollContent;

    void Generate(const BackGroundPushThumbnailButtonDataList& dataList);
    // Refreshes the marks of the buttons from the owned backgrounds; the buttons keep their data.
    void UpdateList(const PlayerObtainedCharacterAssetForListViews& owned);
    void PushButton(const DataPtr& datum);
    const engine::Subject<DataPtr>& OnBackGroundButtonPushed();
    const std::vector<Entry>& GetList() const { return list; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::optional<engine::Subject<DataPtr>> backGroundButtonPushSubject;
    std::vector<Entry> list;
};

}  // namespace mirova
