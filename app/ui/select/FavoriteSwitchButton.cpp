/*
 * Shows and flips a character's favourite flag, using one image for each state. Prepare takes a
 * datum and loads the flag from the preferences; a click reaches PushButton, which flips the local
 * copy, redraws, stores the flag and then emits it.
 */
#include "app/ui/select/FavoriteSwitchButton.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace mirova {

void FavoriteSwitchButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("selected", selected);
    v.Field("unSelected", unSelected);
}

void FavoriteSwitchButton::Awake() {
    if (!button) return;
    engine::Ref<FavoriteSwitchButton> self(this);
    button->OnClick()
        .Subscribe([self](const engine::Unit&) {
            if (self) self->PushButton();
        })
        .AddTo(GetGameObject());
}

const engine::Subject<bool>& FavoriteSwitchButton::OnButtonChanged() {
    if (!pushbuttonSubject) pushbuttonSubject.emplace();
    return *pushbuttonSubject;
}

void FavoriteSwitchButton::Prepare(std::shared_ptr<ISelectThumbnailButtonData> datum) {
    if (!datum || !datum->NeedFavorite()) {
        // Dropping the datum is what makes the button inert, since PushButton and
        // UpdateByPreference both return early without one.
        data.reset();
        if (selected) selected->GetGameObject()->SetActive(false);
        if (unSelected) unSelected->GetGameObject()->SetActive(false);
        return;
    }
    data = std::move(datum);
    // This value stands only when the datum has no character; otherwise the stored flag replaces
    // it in the next call.
    isFavorite = data->IsFavorite();
    UpdateByPreference();
}

void FavoriteSwitchButton::UpdateByPreference() {
    if (!data || !data->GetCharacter()) return;
    isFavorite = CommonDataProvider::Instance()
                     .PrefsDataProvider()
                     .FavoritePreference()
                     .IsFavoriteByCharacterId(data->GetCharacter()->CharacterId())
                     .GetValue();
    ShowState();
}

void FavoriteSwitchButton::ShowState() {
    if (selected) selected->GetGameObject()->SetActive(isFavorite);
    if (unSelected) unSelected->GetGameObject()->SetActive(!isFavorite);
    // The button's target graphic has to follow the visible image, or after a flip it would still
    // be the hidden one.
    engine::Image* shown = isFavorite ? selected.Get() : unSelected.Get();
    if (button && shown) button->SetTargetGraphic(shown);
}

void FavoriteSwitchButton::PushButton() {
    if (!data || !data->GetCharacter()) return;
    isFavorite = !isFavorite;
    ShowState();
    // Stored before the emission, so a listener that reads the preference already finds the new
    // state.
    CommonDataProvider::Instance()
        .PrefsDataProvider()
        .FavoritePreference()
        .IsFavoriteByCharacterId(data->GetCharacter()->CharacterId())
        .SetValue(isFavorite);
    if (pushbuttonSubject) pushbuttonSubject->OnNext(isFavorite);
}

}  // namespace mirova
