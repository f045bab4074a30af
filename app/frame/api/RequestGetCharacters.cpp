/*
 * Uses an API call as a gate for the character list that ships with the app, and converts its
 * records from and to JSON. Response loads the built-in list and sorts it, then either hands it
 * over or, for an anonymous request with a login stored, holds it in a callback until a second,
 * registered request succeeds. The error action is shared by both requests.
 */
#include "app/frame/api/RequestGetCharacters.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/frame/api/ApiReply.h"
#include "app/frame/api/BuiltInMasterData.h"
#include "app/frame/api/MirovaWebApi.h"
#include "engine/net/JsonHelpers.h"

namespace mirova {

void from_json(const nlohmann::json& j, RequestGetCharacters::VrmData& v) {
    using engine::net::ReadField;
    ReadField(j, "id", v.id);
    ReadField(j, "category", v.category);
    ReadField(j, "display_name", v.display_name);
    ReadField(j, "asset_no", v.asset_no);
    ReadField(j, "asset_name", v.asset_name);
    ReadField(j, "thumbnail", v.thumbnail);
    ReadField(j, "parameter", v.parameter);
    ReadField(j, "priority", v.priority);
    ReadField(j, "hash", v.hash);
}

void from_json(const nlohmann::json& j, RequestGetCharacters::CharacterData& c) {
    using engine::net::ReadField;
    ReadField(j, "id", c.id);
    ReadField(j, "office", c.office);
    ReadField(j, "priority", c.priority);
    ReadField(j, "name", c.name);
    ReadField(j, "thumbnail", c.thumbnail);
    // Each element goes through the VrmData overload above, so a change to that record's keys also
    // changes how characters are read.
    ReadField(j, "vrms", c.vrms);
}

void to_json(nlohmann::json& j, const RequestGetCharacters::VrmData& v) {
    j = {{"id", v.id},
         {"category", v.category},
         {"display_name", v.display_name},
         {"asset_no", v.asset_no},
         {"asset_name", v.asset_name},
         {"thumbnail", v.thumbnail},
         {"parameter", v.parameter},
         {"priority", v.priority},
         {"hash", v.hash}};
}

void to_json(nlohmann::json& j, const RequestGetCharacters::CharacterData& c) {
    j = {{"id", c.id},     {"office", c.office},       {"priority", c.priority},
         {"name", c.name}, {"thumbnail", c.thumbnail}, {"vrms", c.vrms}};
}

RequestGetCharacters::RequestGetCharacters(ResultAction resultAction, ErrorAction errorAction)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)), isAnonymousRequest(true) {}

// The unnamed bool does nothing but select this overload; passing false also makes a registered
// request.
RequestGetCharacters::RequestGetCharacters(ResultAction resultAction, ErrorAction errorAction, bool)
    : resultAction(std::move(resultAction)), errorAction(std::move(errorAction)), isAnonymousRequest(false) {}

engine::net::HttpRequest RequestGetCharacters::GenerateWebRequest(const std::string& baseURL) {
    return engine::net::HttpRequest::Get(MirovaWebApi::JoinUrl(baseURL, API));
}

std::vector<RequestGetCharacters::CharacterData> RequestGetCharacters::ReadBuiltInList() {
    const auto object = BuiltInMasterData::ReadObject(BuiltInMasterData::CHARACTERS_LABEL);
    return engine::net::GetField<std::vector<CharacterData>>(object, "characters");
}

std::vector<RequestGetCharacters::CharacterData> RequestGetCharacters::SortByPriority(
    std::vector<CharacterData> list) {
    // Priorities 3, 1, 1 become 1, 1, 3, with the two equal ones in their original order. The vrms
    // inside a character are not sorted.
    std::stable_sort(list.begin(), list.end(),
                     [](const CharacterData& a, const CharacterData& b) { return a.priority < b.priority; });
    return list;
}

void RequestGetCharacters::Response(long, const std::optional<std::string>&) {
    auto list = ReadBuiltInList();
    // The second request is built with the flag off, so its own Response falls through to the last
    // line instead of sending a third. Without a stored login there is just the one call.
    if (isAnonymousRequest && MirovaWebApi::IsLogin()) {
        // The registered call follows; the list goes to the caller once it has succeeded.
        auto done = [result = resultAction,
                     sorted = SortByPriority(std::move(list))](const std::vector<CharacterData>&) {
            // Calling an empty std::function throws std::bad_function_call, so a missing result
            // action is skipped.
            if (result) result(sorted);
        };
        auto second = std::make_shared<RequestGetCharacters>(std::move(done), errorAction, true);
        // The task is not awaited: Response returns while the second call may still be running,
        // and the caller hears nothing from here.
        MirovaWebApi::SendRequestAsync(second, MirovaWebApi::CurrentOwner()).Forget();
        // The list has been moved into the callback by now, so it must not be used again below.
        return;
    }
    ApiReply::Invoke("character list's result action", resultAction, SortByPriority(std::move(list)));
}

void RequestGetCharacters::Error(const MirovaWebApiException& exception) {
    ApiReply::Invoke("character list's error action", errorAction, exception);
}

}  // namespace mirova
