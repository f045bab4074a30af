/*
 * Uses an API call as a gate for a character-asset list that ships with the app. Response reads
 * and sorts the built-in list whatever the reply says. An anonymous request made while a login is
 * stored does not deliver the list itself: it sends a second, registered request and leaves
 * delivery to that one's callback. Otherwise the list goes straight to the result action.
 */
#include "app/frame/api/RequestGetCharacterAssets.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/BuiltInMasterData.h"
#include "app/frame/api/MirovaWebApi.h"
#include "engine/net/JsonHelpers.h"

namespace mirova {

void from_json(const nlohmann::json& j, RequestGetCharacterAssets::CharacterAsset& a) {
    using engine::net::ReadField;
    ReadField(j, "id", a.id);
    ReadField(j, "category", a.category);
    ReadField(j, "display_name", a.display_name);
    ReadField(j, "asset_no", a.asset_no);
    ReadField(j, "asset_name", a.asset_name);
    ReadField(j, "thumbnail", a.thumbnail);
    ReadField(j, "parameter", a.parameter);
    ReadField(j, "priority", a.priority);
    ReadField(j, "hash", a.hash);
}

// The keys must match those in from_json above, or a record written here would not read back the
// same.
void to_json(nlohmann::json& j, const RequestGetCharacterAssets::CharacterAsset& a) {
    j = {{"id", a.id},
         {"category", a.category},
         {"display_name", a.display_name},
         {"asset_no", a.asset_no},
         {"asset_name", a.asset_name},
         {"thumbnail", a.thumbnail},
         {"parameter", a.parameter},
         {"priority", a.priority},
         {"hash", a.hash}};
}

// The type of the id picks the identity: the number 7 is sent as "7" in an anonymous call, while a
// std::string "7" makes a registered one.
RequestGetCharacterAssets::RequestGetCharacterAssets(std::int32_t avatar_id, ResultAction resultAction,
                                                     ErrorAction errorAction)
    : avatar_id(std::to_string(avatar_id)),
      resultAction(std::move(resultAction)),
      errorAction(std::move(errorAction)),
      isAnonymousRequest(true) {}

RequestGetCharacterAssets::RequestGetCharacterAssets(std::string avatar_id, ResultAction resultAction,
                                                     ErrorAction errorAction)
    : avatar_id(std::move(avatar_id)),
      resultAction(std::move(resultAction)),
      errorAction(std::move(errorAction)),
      isAnonymousRequest(false) {}

engine::net::HttpRequest RequestGetCharacterAssets::GenerateWebRequest(const std::string& baseURL) {
    auto request = engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
    request.SetHeader("X-mirova-avatar-id", avatar_id);
    return request;
}

std::vector<RequestGetCharacterAssets::CharacterAsset> RequestGetCharacterAssets::ReadBuiltInList() {
    const auto object = BuiltInMasterData::ReadObject(BuiltInMasterData::CHARACTER_ASSETS_LABEL);
    return engine::net::GetField<std::vector<CharacterAsset>>(object, "characterAssets");
}

std::vector<RequestGetCharacterAssets::CharacterAsset> RequestGetCharacterAssets::SortByCategoryAndPriority(
    std::vector<CharacterAsset> list) {
    // For example, (category, priority) pairs (2,1), (1,5), (1,3) come out as (1,3), (1,5), (2,1).
    std::stable_sort(list.begin(), list.end(), [](const CharacterAsset& a, const CharacterAsset& b) {
        if (a.category != b.category) return a.category < b.category;
        return a.priority < b.priority;
    });
    return list;
}

void RequestGetCharacterAssets::Response(long, const std::optional<std::string>&) {
    // Read before the branch, so a list that cannot be read throws before a second call is sent.
    auto list = ReadBuiltInList();
    if (isAnonymousRequest && MirovaWebApi::IsLogin()) {
        // The callback holds its own copies of the action and the sorted list, so it does not
        // depend on this request still existing when the second reply arrives. The list it is
        // called with is ignored.
        auto done = [result = resultAction, sorted = SortByCategoryAndPriority(std::move(list))](
                        const std::vector<CharacterAsset>&) {
            if (result) result(sorted);
        };
        // avatar_id is a std::string here, which selects the registered constructor. The second
        // request therefore skips this branch, and the chain ends after two calls. A failure of
        // that call goes to the same error action.
        auto second = std::make_shared<RequestGetCharacterAssets>(avatar_id, std::move(done), errorAction);
        MirovaWebApi::SendRequestAsync(second, MirovaWebApi::CurrentOwner()).Forget();
        return;
    }
    ApiReply::Invoke("character asset list's result action", resultAction,
                     SortByCategoryAndPriority(std::move(list)));
}

void RequestGetCharacterAssets::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("character asset list's error action", errorAction, exception);
}

}  // namespace mirova
