#include "app/home/states/InstanceCharacterVrm.h"

#include "app/assets/CharactersVrmList.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/MakeCharacterByPrefs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "engine/core/Log.h"

namespace mirova {

void InstanceCharacterVrm::OnStateBegin() {
    loaded_ = false;
    auto& data = CommonDataProvider::Instance();
    auto* display = CharacterVrmDisplayBase::Instance(false);
    if (display == nullptr || !data.CharactersVrmList) {
        engine::Log::Error("home: no viewport or no character list to load the displayed character with");
        ErrorStateSender::Instance().SendMessageError();
        return;
    }
    auto costume = MakeCharacterByPrefs::MakeCharacterVrmAsset(data.PrefsDataProvider().DisplayCharacter(),
                                                               *data.CharactersVrmList);
    // Subscribed before the load starts: the viewport raises its completion only on a stream
    // that exists by then.
    engine::Ref<InstanceCharacterVrm> self(this);
    subscription_ = display->OnLoadCompleted().Subscribe([self](const bool&) {
        if (auto* s = self.Get()) {
            s->loaded_ = true;
            s->Transition(s->nextState);
        }
    });
    display->MakeCharacterVrmByDisplayCharacterVrm(data.PlayerObtainedCharacterAssetForListViews, costume);
    data.CurrentCharacterVrmDisplay.Set(display);
}

void InstanceCharacterVrm::OnStateUpdate() {
    // A completion that came in a frame where the graph had already moved is followed now.
    if (loaded_) Transition(nextState);
}

void InstanceCharacterVrm::OnStateEnd() {
    if (subscription_) subscription_->Dispose();
    subscription_.reset();
    loaded_ = false;
}

}  // namespace mirova
