/*
 * Builds the help table from a JSON resource, all or nothing. Instance walks the sections and
 * their rows, checks the type of each value it uses and throws at the first mismatch. A single
 * handler logs these errors, along with other standard exceptions raised while reading, and
 * discards the sections built so far. The caller therefore gets the whole table or an empty one.
 */
#include "app/ui/help/HelpContentDataList.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/frame/OpenInquireUrl.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova {

namespace {

// Both limits are inclusive: 64 sections or 256 rows pass, and one more rejects the whole file.
constexpr std::size_t kMaxSections = 64;
constexpr std::size_t kMaxRows = 256;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains `from` is
    // not expanded again. `from` must not be empty, as an empty string would match at every
    // position and the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string RequiredString(const nlohmann::json& j, const char* key) {
    // The order of the tests matters: subscripting a const json with a missing key is undefined,
    // so contains has to come before j[key].
    if (!j.is_object() || !j.contains(key) || !j[key].is_string())
        throw std::runtime_error(std::string("\"") + key + "\" must be a string");
    return j[key].get<std::string>();
}

}  // namespace

std::shared_ptr<HelpContentDataList> HelpContentDataList::Instance() {
    std::vector<std::shared_ptr<HelpContentData>> sections;
    try {
        auto* text = engine::Resources::Load<engine::TextAsset>(CONTENT_PATH);
        if (!text) throw std::runtime_error("the file is missing");
        const auto root = text->Json();
        if (!root.is_object() || !root.contains("sections") || !root["sections"].is_array())
            throw std::runtime_error("\"sections\" must be an array");
        if (root["sections"].size() > kMaxSections) throw std::runtime_error("too many sections");
        const std::string supportUrl = OpenInquireUrl::LUMO_CONTACT_URL();
        for (const auto& s : root["sections"]) {
            const std::string name = RequiredString(s, "name");
            if (!s.contains("rows") || !s["rows"].is_array() || s["rows"].size() > kMaxRows)
                throw std::runtime_error("the section \"" + name +
                                         "\" needs \"rows\" (an array of at most 256)");
            HelpContentData::List rows;
            for (const auto& r : s["rows"]) {
                std::string rowName = RequiredString(r, "name");
                std::string detail =
                    ReplaceAll(RequiredString(r, "text"), SUPPORT_URL_PLACEHOLDER, supportUrl);
                // Only an absent key means a row without a picture; a key that is present but not
                // a string throws and fails the file.
                if (r.contains("picture")) {
                    rows.push_back(HelpSubContentData::Instance(
                        std::move(rowName), RequiredString(r, "picture"), std::move(detail)));
                } else {
                    rows.push_back(HelpSubContentData::Instance(std::move(rowName), std::move(detail)));
                }
            }
            sections.push_back(HelpContentData::Instance(name, std::move(rows)));
        }
    } catch (const std::exception& e) {
        engine::Log::Error("the help table \"{}\" cannot be read: {}", CONTENT_PATH, e.what());
        sections.clear();
    }
    return std::make_shared<HelpContentDataList>(std::move(sections));
}

}  // namespace mirova
