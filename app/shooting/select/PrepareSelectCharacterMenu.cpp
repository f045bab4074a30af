/*
 * Turns the stored picks and the player's current data into a character list and a costume list,
 * hands both to the select menu panel, and finishes at the end of the frame. OnStateBegin does the
 * filling and starts AfterFrame, which waits and then calls LateStep to scroll and leave the
 * state. If there is no panel, the lists are dropped and the state still moves on.
 */
#include "app/shooting/select/PrepareSelectCharacterMenu.h"

#include "app/assets/Characters.h"
#include "app/assets/MakeCharacterIdByPrefs.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/characters/ClothSelectThumbnailButtonDataList.h"
#include "app/shooting/select/SelectMenuAccess.h"
#include "app/ui/select/CharacterContentList.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace mirova {

namespace {
engine::Task<> AfterFrame(engine::Ref<PrepareSelectCharacterMenu> self) {
    // The state can be destroyed during this wait, so the task holds a Ref and reads it again
    // afterwards.
    co_await engine::EndOfFrame();
    if (auto* s = self.Get()) s->LateStep();
}
}  // namespace

void PrepareSelectCharacterMenu::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    auto& prefs = hub.PrefsDataProvider().DisplayCharacter();
    const auto snapshot = MakeCharacterIdByPrefs::Instance(prefs);
    // Stands in for a hub without a character list, so the lookups and the list building below
    // work on an empty list. It must stay in scope as long as the reference on the next line.
    const Characters none(std::vector<std::shared_ptr<Character>>{});
    const Characters& characters = hub.Characters ? *hub.Characters : none;
    // A stored id that is not in the list resets that group's choice and gives the default character.
    const auto vellcast = characters.GetCharacterByCharacterId(snapshot.CharacterIdForVellcast(), true);
    const auto brightune = characters.GetCharacterByCharacterId(snapshot.CharacterIdForBrightune(), false);
    auto characterData =
        CharacterSelectThumbnailButtonDataList::Instance(characters, vellcast.get(), brightune.get());
    const auto models = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr);
    auto clothData = ClothSelectThumbnailButtonDataList::Instance(*models, snapshot.GetCharacterVrmId());
    // When no costume list comes back, an empty one for the same character takes its place, so
    // Prepare is handed a list object either way.
    if (!clothData)
        clothData = std::make_shared<ClothSelectThumbnailButtonDataList>(
            models->GetCharacter(), ClothSelectThumbnailButtonDataList::List{});
    if (auto* panel = CurrentSelectMenuPanel())
        panel->Prepare(std::move(characterData), std::move(clothData), snapshot.GetGroupType());
    AfterFrame(engine::Ref<PrepareSelectCharacterMenu>(this)).Forget();
}

void PrepareSelectCharacterMenu::LateStep() {
    // A wait that began in an earlier visit must not scroll the list or fire the transition once
    // the state has been left.
    if (!IsInCurrentVisit()) return;
    if (auto* panel = CurrentSelectMenuPanel())
        if (auto* list = panel->GetCharacterContentList()) list->ResetPosition();
    TransitionNextState();
}

}  // namespace mirova
