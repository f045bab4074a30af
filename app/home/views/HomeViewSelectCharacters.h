#pragma once

#include <memory>

#include "app/assets/GroupType.h"
#include "app/characters/CharacterSelectThumbnailButtonData.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/home/views/LazySubject.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace mirova {

class Character;
class CharacterContentList;
class GroupToggle;

// The character select panel: the characters of one group, a group toggle,
// submit and close.
class HomeViewSelectCharacters : public engine::Component {
public:
    using DataPtr = std::shared_ptr<CharacterSelectThumbnailButtonData>;

    engine::Ref<CharacterContentList> characterContentList;
    engine::Ref<GroupToggle> groupToggle;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> closeButton;

    // Keeps the data for the group toggle, builds the group's buttons and sets the toggle.
    void Prepare(const CharacterSelectThumbnailButtonDataList& dataList, const GroupType& groupType);
    const engine::Subject<DataPtr>& OnSubmitButtonPushed() { return pushSubmitButtonSubject.Get(); }
    // Publishes the list's current pick.
    void PushSubmitButton();
    const engine::Subject<bool>& OnCloseButtonPushed() { return pushCloseButtonSubject.Get(); }
    void PushCloseButton() { pushCloseButtonSubject.Emit(true); }
    // Picks that character's button and scrolls the list back to its start.
    void ResetSelectedButton(const Character& character);
    GroupToggle* GetGroupToggle() const { return groupToggle.Get(); }

    void Awake() override;
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::shared_ptr<CharacterSelectThumbnailButtonDataList> characterSelectThumbnailButtonDataList;
    LazySubject<bool> pushCloseButtonSubject;
    LazySubject<DataPtr> pushSubmitButtonSubject;
};

}  // namespace mirova
