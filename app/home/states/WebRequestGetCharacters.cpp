/*
 * Fetches the character list and fills two shared collections, Characters and CharactersVrmList,
 * from the same records. A failed request and a failed build both end in ErrorAction, with
 * different error codes, and only a completed build reaches the success transition.
 */
#include "app/home/states/WebRequestGetCharacters.h"

#include <exception>
#include <memory>

#include "app/assets/Characters.h"
#include "app/assets/CharactersVrmList.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorSubCode.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/api/MirovaWebApiSubCode.h"
#include "app/frame/api/RequestGetCharacters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void WebRequestGetCharacters::OnStateBegin() {
    WebRequestStateBehaviour::OnStateBegin();
    TryWebRequest();
}

void WebRequestGetCharacters::TryWebRequest() {
    engine::Ref<WebRequestGetCharacters> self(this);
    auto onResult = [self](const std::vector<RequestGetCharacters::CharacterData>& records) {
        auto* s = self.Get();
        if (s == nullptr) return;
        // A build that throws is reported as this state's error instead of escaping into the code
        // that runs the callback.
        try {
            // Both collections are built as locals before either is published: if the second build
            // throws, the shared data keeps its old pair rather than new Characters beside an old
            // CharactersVrmList.
            auto characters = Characters::InstanceByResponseContentGetCharacters(records);
            auto vrmList = CharactersVrmList::InstanceByCharacterData(records);
            auto& data = CommonDataProvider::Instance();
            data.Characters = std::move(characters);
            data.CharactersVrmList = std::move(vrmList);
        } catch (const std::exception& e) {
            engine::Log::Error("home: the character list could not be built: {}", e.what());
            // Reported as Unknown rather than as an HTTP error, since records did arrive; the sub
            // code is the bare number, with no response code to add.
            s->ErrorAction(ErrorMessage::InstanceByErrorCode(
                ErrorCode::Unknown,
                ErrorSubCode::InstanceByString(std::to_string(ToInt(MirovaWebApiSubCode::GetCharacters)))));
            // Without this return the error would be followed by the success transition.
            return;
        }
        s->statusCode = StatusCode::InstanceSuccess();
        s->TransitionSuccessStateForApi();
    };
    auto onError = [self](const MirovaWebApiException& e) {
        if (auto* s = self.Get()) {
            s->ErrorAction(ErrorMessage::InstanceByErrorCode(
                ErrorCode::WebRequestHttpError, ErrorSubCode::InstanceByString(MakeSubCodeText(
                                                    MirovaWebApiSubCode::GetCharacters, e.responseCode()))));
        }
    };
    auto request = std::make_shared<RequestGetCharacters>(onResult, onError);
    MirovaWebApi::SendRequestAsync(request, engine::Ref<engine::Object>(GetGameObject())).Forget();
}

}  // namespace mirova
