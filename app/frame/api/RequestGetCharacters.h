#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// GET "characters". The reply body is not read: a successful call releases the character list
// built into the app. Sent anonymous; when a registered login is stored, a second, registered
// call follows and the list is handed over once that one succeeds.
class RequestGetCharacters : public IMirovaWebRequest {
public:
    // One costume model of a character.
    struct VrmData {
        std::int32_t id = 0;
        std::int32_t category = 0;
        std::string display_name;
        std::int32_t asset_no = 0;
        std::string asset_name;
        std::string thumbnail;
        std::string parameter;
        std::int32_t priority = 0;
        std::string hash;
    };
    // One character of the built-in list.
    struct CharacterData {
        std::int32_t id = 0;
        std::int32_t office = 0;
        std::int32_t priority = 0;
        std::string name;
        std::string thumbnail;
        std::vector<VrmData> vrms;
    };
    using ResultAction = std::function<void(const std::vector<CharacterData>&)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    // Sent anonymous.
    RequestGetCharacters(ResultAction resultAction, ErrorAction errorAction);
    // Sent registered, whatever the flag says.
    RequestGetCharacters(ResultAction resultAction, ErrorAction errorAction, bool isLogin);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return isAnonymousRequest; }
    void SetIsAnonymousRequest(bool value) { isAnonymousRequest = value; }

    // The built-in list, in the file's order (throws when it cannot be read).
    static std::vector<CharacterData> ReadBuiltInList();
    // By priority, ascending; equal priorities keep their order.
    static std::vector<CharacterData> SortByPriority(std::vector<CharacterData> list);

    const std::string API = "characters";

private:
    ResultAction resultAction;
    ErrorAction errorAction;
    bool isAnonymousRequest;
};

void from_json(const nlohmann::json& j, RequestGetCharacters::VrmData& v);
void from_json(const nlohmann::json& j, RequestGetCharacters::CharacterData& c);
// The same members back (scene data of debug components, clones).
void to_json(nlohmann::json& j, const RequestGetCharacters::VrmData& v);
void to_json(nlohmann::json& j, const RequestGetCharacters::CharacterData& c);

}  // namespace mirova
