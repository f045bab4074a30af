/*
 * Turns the submit and close buttons of the character select panel into transitions. Begin clears
 * old subscriptions and makes new ones, or logs a warning and makes none when the panel is
 * missing. Submit passes the picked character to SelectCharacter, which leaves the state only
 * after it has found a costume.
 */
#include "app/home/states/HomeSelectCharactersIdleEventListener.h"

#include "app/assets/CharacterVrmList.h"
#include "app/characters/CharacterSelectThumbnailButtonData.h"
#include "app/frame/FollowLink.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewSelectCharacters.h"
#include "engine/core/Log.h"

namespace mirova {

void HomeSelectCharactersIdleEventListener::OnStateBegin() {
    HomeIdleListenerBase::OnStateBegin();
    subscriptions.Clear();
    auto* canvas = HomeCanvas::Instance(false);
    auto* panel = canvas ? canvas->GetHomeViewSelectCharacters() : nullptr;
    if (!panel) {
        engine::Log::Warning("{}: the character select panel is missing", Label());
        return;
    }
    using L = HomeSelectCharactersIdleEventListener;
    engine::Ref<L> self(this);
    subscriptions.Add(
        panel->OnSubmitButtonPushed().Subscribe([self](const HomeViewSelectCharacters::DataPtr& d) {
            auto* s = self.Get();
            if (!s) return;
            if (!d || !d->GetCharacter()) {
                engine::Log::Warning("{}: submit without a picked character", s->Label());
                return;
            }
            s->SelectCharacter(d->GetCharacter());
        }));
    subscriptions.Add(panel->OnCloseButtonPushed().Subscribe(FollowLink(this, &L::closeSelected)));
}

void HomeSelectCharactersIdleEventListener::OnStateEnd() {
    subscriptions.Clear();
}

// The character must not be null, as it is dereferenced at once; the submit handler checks this
// first.
void HomeSelectCharactersIdleEventListener::SelectCharacter(const std::shared_ptr<Character>& character) {
    const auto costumes = CharacterVrmList::InstanceByCharacter(*character);
    // An empty list is caught before its default asset is asked for. An empty list and a null
    // default end alike: a warning, outputs untouched, and the state stays current.
    const AssetPtr first = costumes->GetList().empty() ? nullptr : costumes->GetDefaultAsset();
    if (!first) {
        engine::Log::Warning("{}: character {} has no costume", Label(), character->CharacterId());
        return;
    }
    // Both outputs are written before the transition, so the next state reads a matching pair.
    selectedCharacter.Set(character);
    selectedCharacterVrmAsset.Set(first);
    Transition(characterSelected);
}

}  // namespace mirova
