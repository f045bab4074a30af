/*
 * Converts the userinfo reply between JSON text and a record of strings, with the same member
 * names both ways, so FromJson can read back what ToJson wrote.
 */
#include "app/account/ProfileData.h"

#include "app/account/JsonRecord.h"

namespace mirova::VellAccount {

ProfileData ProfileData::FromJson(const std::string& text) {
    const auto j = detail::ParseObject(text, "profile");
    ProfileData p;
    detail::ReadMember(j, "sub", p.sub);
    detail::ReadMember(j, "display_id", p.display_id);
    detail::ReadMember(j, "name", p.name);
    detail::ReadMember(j, "birthdate", p.birthdate);
    detail::ReadMember(j, "gender", p.gender);
    detail::ReadMember(j, "introduce", p.introduce);
    return p;
}

std::string ProfileData::ToJson() const {
    // The ordered type keeps the members as inserted; plain nlohmann::json would sort them by key.
    nlohmann::ordered_json j;
    j["sub"] = sub;
    j["display_id"] = display_id;
    j["name"] = name;
    j["birthdate"] = birthdate;
    j["gender"] = gender;
    j["introduce"] = introduce;
    return j.dump();
}

}  // namespace mirova::VellAccount
