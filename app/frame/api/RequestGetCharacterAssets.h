#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/frame/api/IMirovaWebRequest.h"

namespace mirova {

// GET "characterAssets" with "X-mirova-avatar-id". Like the character list, the reply body is
// not read: a successful call releases the character-asset list built into the app, after a
// second, registered call when a registered login is stored.
class RequestGetCharacterAssets : public IMirovaWebRequest {
public:
    // One asset of a character (the same members as a costume record).
    struct CharacterAsset {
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
    using ResultAction = std::function<void(const std::vector<CharacterAsset>&)>;
    using ErrorAction = std::function<void(const MirovaWebApiException&)>;

    // Sent anonymous; the id is sent as its decimal text.
    RequestGetCharacterAssets(std::int32_t avatar_id, ResultAction resultAction, ErrorAction errorAction);
    // Sent registered.
    RequestGetCharacterAssets(std::string avatar_id, ResultAction resultAction, ErrorAction errorAction);

    engine::net::HttpRequest GenerateWebRequest(const std::string& baseURL) override;
    void Response(long responseCode, const std::optional<std::string>& text) override;
    void Error(const MirovaWebApiException& exception) override;
    bool IsAnonymousRequest() const override { return isAnonymousRequest; }
    void SetIsAnonymousRequest(bool value) { isAnonymousRequest = value; }

    static std::vector<CharacterAsset> ReadBuiltInList();
    // By category, then priority, ascending; equal keys keep their order.
    static std::vector<CharacterAsset> SortByCategoryAndPriority(std::vector<CharacterAsset> list);

    const std::string API = "characterAssets";
    const std::string avatar_id;

private:
    ResultAction resultAction;
    ErrorAction errorAction;
    bool isAnonymousRequest;
};

void from_json(const nlohmann::json& j, RequestGetCharacterAssets::CharacterAsset& a);
// The same members back (scene data of debug components, clones).
void to_json(nlohmann::json& j, const RequestGetCharacterAssets::CharacterAsset& a);

}  // namespace mirova
