#pragma once

#include <memory>
#include <optional>

#include "app/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace mirova {

// One costume of a plain costume list, from the template "Camera/CostumeContent":
// the costume's display name and a selection mark. A press announces the
// costume and selects the item.
class CostumeContent : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Camera/CostumeContent";

    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::GameObject> SelectedImage;
    // The item's button; its clicks call PushButton.
    engine::Ref<engine::Button> button;

    // A new item under `parent` showing the asset; null (with an error)
    // without the template or when the template has no CostumeContent.
    static CostumeContent* Create(std::shared_ptr<Asset> asset, engine::Transform* parent);

    // Shows the name and the selection mark again.
    void Prepare();
    void SetAsset(std::shared_ptr<Asset> value) { asset = std::move(value); }
    const std::shared_ptr<Asset>& GetAsset() const { return asset; }
    bool GetBool() const { return isSelected; }

    // Announces the costume (when someone has read OnButtonChanged), then selects.
    void PushButton();
    void Select();
    void DeSelect();
    // Stores the flag; the mark is shown exactly while it is set.
    void SelectedBool(bool flag);

    // Made on first read; pushes before that announce nothing.
    const engine::Subject<std::shared_ptr<Asset>>& OnButtonChanged();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Show();

    std::shared_ptr<Asset> asset;
    bool isSelected = false;
    std::optional<engine::Subject<std::shared_ptr<Asset>>> pushbuttonSubject;
};

}  // namespace mirova
