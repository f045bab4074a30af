/*
 * Requests the assets for the avatar id in the stored display choice and publishes them in the
 * common data. TryWebRequest checks the stored ids before sending; the check and a request error
 * both end in Fail, while a result leads to the success transition. The callbacks reach the state
 * through a Ref and drop the answer when it yields null.
 */
#include "app/home/states/WebRequestGetCharacterAssets.h"

#include <memory>

#include "app/assets/CharacterAssets.h"
#include "app/assets/MakeCharacterIdByPrefs.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/DisplayCharacter.h"
#include "app/frame/ErrorSubCode.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "engine/core/GameObject.h"

namespace mirova {

void WebRequestGetCharacterAssets::OnStateBegin() {
    WebRequestStateBehaviour::OnStateBegin();
    TryWebRequest();
}

// The code comes from the API exception, or is the local 999 when the stored ids were rejected
// before sending.
void WebRequestGetCharacterAssets::Fail(std::int64_t responseCode) {
    ErrorAction(ErrorMessage::InstanceByErrorCode(
        ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString(MakeSubCodeText(
                                            MirovaWebApiSubCode::GetCharacterAssets, responseCode))));
}

void WebRequestGetCharacterAssets::TryWebRequest() {
    auto& displayCharacter = CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter();
    const auto snapshot = MakeCharacterIdByPrefs::Instance(displayCharacter);
    const int characterId = snapshot.GetCharacterId();
    const int avatarId = snapshot.GetAvatarId();
    // Only a non-default character with the default avatar is rejected; the default character
    // passes with any avatar.
    if (characterId != DisplayCharacter::GetDefaultCharacterId &&
        avatarId == DisplayCharacter::GetDefaultAvatarId) {
        displayCharacter.SetInitialValue(true);
        Fail(999);  // "type mismatch"
        return;
    }
    engine::Ref<WebRequestGetCharacterAssets> self(this);
    auto onResult = [self](const std::vector<RequestGetCharacterAssets::CharacterAsset>& records) {
        auto* s = self.Get();
        if (s == nullptr) return;
        // Published before the transition, so the next state already finds the new assets.
        CommonDataProvider::Instance().SetDisplayCharacterAssets(
            CharacterAssets::InstanceByCharacterAsset(records));
        s->statusCode = StatusCode::InstanceSuccess();
        s->TransitionSuccessStateForApi();
    };
    auto onError = [self](const MirovaWebApiException& e) {
        if (auto* s = self.Get()) s->Fail(e.responseCode());
    };
    // Only the avatar id goes into the request; the character id serves just the check above.
    auto request =
        std::make_shared<RequestGetCharacterAssets>(static_cast<std::int32_t>(avatarId), onResult, onError);
    MirovaWebApi::SendRequestAsync(request, engine::Ref<engine::Object>(GetGameObject())).Forget();
}

}  // namespace mirova
