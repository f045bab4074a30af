#pragma once

#include <memory>
#include <optional>

#include "app/characters/ISelectThumbnailButtonData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace mirova {

// The favourite mark of a character button. The flag lives in the preferences
// per character id, so every list shows the same marks.
class FavoriteSwitchButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> selected;
    engine::Ref<engine::Image> unSelected;
    bool isFavorite = false;
    std::shared_ptr<ISelectThumbnailButtonData> data;

    // Hidden and inert for data that need no favourite mark.
    void Prepare(std::shared_ptr<ISelectThumbnailButtonData> datum);
    // Reads the stored flag of the datum's character and shows it.
    void UpdateByPreference();
    // Flips, stores (saved at once) and emits the new state.
    void PushButton();

    bool IsFavorite() const { return isFavorite; }
    // Made on first read; a push before that emits nothing.
    const engine::Subject<bool>& OnButtonChanged();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void ShowState();
    std::optional<engine::Subject<bool>> pushbuttonSubject;
};

}  // namespace mirova
