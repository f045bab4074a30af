#pragma once

#include <memory>
#include <optional>

#include "app/characters/IPushThumbnailButtonData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Texture;
class Transform;
}  // namespace engine

namespace mirova {

// A thumbnail button of the push lists (costumes, backgrounds), from the
// template "Common/UI/PushThumbnailButton". Its thumbnail is asked for once.
class PushThumbnailButton : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/PushThumbnailButton";

    engine::Ref<engine::Image> contentThumbnail;
    engine::Ref<engine::GameObject> selectedImage;
    engine::Ref<engine::GameObject> unDownloadImage;
    engine::Ref<engine::Button> button;
    std::shared_ptr<IPushThumbnailButtonData> data;
    bool isThumbnailLoaded = false;

    static PushThumbnailButton* Create(std::shared_ptr<IPushThumbnailButtonData> datum,
                                       engine::Transform* container);
    void Prepare(std::shared_ptr<IPushThumbnailButtonData> datum);
    // Only the selection and not-downloaded marks, from the datum; the stored datum stays.
    void UpdateData(const std::shared_ptr<IPushThumbnailButtonData>& datum);
    void PushButton();

    const std::shared_ptr<IPushThumbnailButtonData>& GetData() const { return data; }
    bool IsSelectedMarkShown() const;
    const engine::Subject<std::shared_ptr<IPushThumbnailButtonData>>& OnButtonChanged();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SetMarks(const IPushThumbnailButtonData& datum);
    std::optional<engine::Subject<std::shared_ptr<IPushThumbnailButtonData>>> pushbuttonSubject;
    engine::Ref<engine::Sprite> thumbnailSprite;
};

}  // namespace mirova
