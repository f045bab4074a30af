/*
 * Shows the characters of one group and publishes the one picked on submit. Prepare has to come
 * first, since it stores the data that later group changes are built from. After that the toggle
 * subscription made in Start rebuilds the buttons without the caller's help.
 */
#include "app/home/views/HomeViewSelectCharacters.h"

#include "app/home/views/BindClick.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/GroupToggle.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void HomeViewSelectCharacters::Prepare(const CharacterSelectThumbnailButtonDataList& dataList,
                                       const GroupType& groupType) {
    // The panel keeps its own copy of the list object, so the caller's may go away before the user
    // changes group. Storing it before the toggle is set means a toggle event finds the new data.
    characterSelectThumbnailButtonDataList =
        std::make_shared<CharacterSelectThumbnailButtonDataList>(dataList);
    if (auto* list = characterContentList.Get()) list->GenerateCharactersButton(dataList, groupType, false);
    if (auto* toggle = groupToggle.Get()) toggle->SetGroupType(groupType);
}

void HomeViewSelectCharacters::PushSubmitButton() {
    auto* list = characterContentList.Get();
    // Without a character list an empty pointer is published, so subscribers have to check for
    // null before using the pick.
    pushSubmitButtonSubject.Emit(list ? list->GetSelectedCharacterForListView() : DataPtr());
}

void HomeViewSelectCharacters::ResetSelectedButton(const Character& character) {
    auto* list = characterContentList.Get();
    if (!list) return;
    list->PushCharacterButton(character);
    list->ResetPosition();
}

void HomeViewSelectCharacters::Awake() {
    BindClick(submitButton, this, &HomeViewSelectCharacters::PushSubmitButton);
    BindClick(closeButton, this, &HomeViewSelectCharacters::PushCloseButton);
}

void HomeViewSelectCharacters::Start() {
    auto* toggle = groupToggle.Get();
    if (!toggle) return;
    engine::Ref<HomeViewSelectCharacters> self(this);
    toggle->OnToggleTypeChanged()
        .Subscribe([self](const GroupType& group) {
            auto* v = self.Get();
            // A group change before the first Prepare has no data to build from and is ignored.
            if (!v || !v->characterSelectThumbnailButtonDataList) return;
            if (auto* list = v->characterContentList.Get())
                list->GenerateCharactersButton(*v->characterSelectThumbnailButtonDataList, group, true);
        })
        .AddTo(this);
}

void HomeViewSelectCharacters::VisitFields(engine::FieldVisitor& v) {
    v.Field("characterContentList", characterContentList);
    v.Field("groupToggle", groupToggle);
    v.Field("submitButton", submitButton);
    v.Field("closeButton", closeButton);
}

}  // namespace mirova
