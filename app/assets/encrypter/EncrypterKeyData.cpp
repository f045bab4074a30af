/*
 * Converts the key data between the maps used at run time and the flat lists kept in JSON. Saving
 * runs from ToJson through OnBeforeSerialize, which refills the lists from the maps; loading runs
 * from the registered loader through FromJson, which fills the lists, to OnAfterDeserialize, which
 * rebuilds the maps. The lists are just a snapshot, so a change made to them alone is lost at the
 * next save.
 */
#include "app/assets/encrypter/EncrypterKeyData.h"

#include "app/assets/encrypter/EncrypterException.h"
#include "engine/core/Resources.h"

namespace Tumbra::Encrypter {

void EncrypterKeyData::OnBeforeSerialize() {
    _keys.clear();
    _values.clear();
    // Both lists grow in the same pass, so position i of one belongs to position i of the other.
    for (const auto& [label, ref] : reference) {
        _keys.push_back(label);
        _values.push_back(ref);
    }
    allBundleList_Key.clear();
    // The index is not stored; loading derives it again from the position in this list.
    for (const auto& [name, index] : allBundleList) allBundleList_Key.push_back(name);
}

void EncrypterKeyData::OnAfterDeserialize() {
    reference.clear();
    // Stops at the shorter list, so an unpaired entry is dropped. A repeated key keeps its last
    // value.
    for (std::size_t i = 0; i < _keys.size() && i < _values.size(); ++i) reference[_keys[i]] = _values[i];
    allBundleList.clear();
    for (std::size_t i = 0; i < allBundleList_Key.size(); ++i) {
        // The list "a", "b" gives a=0 and b=1; for "a", "b", "a" the later position wins and a
        // becomes 2.
        allBundleList[allBundleList_Key[i]] = static_cast<std::int32_t>(i);
    }
}

nlohmann::json EncrypterKeyData::ToJson() {
    OnBeforeSerialize();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& v : _values) values.push_back({{"assetPath", v.assetPath}, {"hash", v.hash}});
    return {{"keydataGUID", keydataGUID}, {"fileName", fileName},        {"_keys", _keys},
            {"_values", values},         {"allBundleList_Key", allBundleList_Key}};
}

std::unique_ptr<EncrypterKeyData> EncrypterKeyData::FromJson(std::string_view text) {
    if (text.size() > kMaxFileBytes) throw EncrypterException("[Encrypter] key data file too large");
    auto data = std::make_unique<EncrypterKeyData>();
    try {
        const auto j = nlohmann::json::parse(text);
        data->keydataGUID = j.value("keydataGUID", std::string());
        data->fileName = j.value("fileName", false);
        // The at calls throw when a key is absent, so both lists are required, while the GUID,
        // fileName and bundle list fall back to defaults.
        const auto& keys = j.at("_keys");
        const auto& values = j.at("_values");
        const auto& bundles = j.value("allBundleList_Key", nlohmann::json::array());
        if (!keys.is_array() || !values.is_array() || !bundles.is_array() || keys.size() != values.size() ||
            keys.size() > kMaxLabels || bundles.size() > kMaxLabels || data->keydataGUID.size() > 256) {
            throw EncrypterException("[Encrypter] key data lists are malformed");
        }
        for (const auto& k : keys) data->_keys.push_back(k.get<std::string>());
        for (const auto& v : values) {
            data->_values.push_back({v.at("assetPath").get<std::string>(), v.at("hash").get<std::int64_t>()});
        }
        for (const auto& b : bundles) data->allBundleList_Key.push_back(b.get<std::string>());
    } catch (const EncrypterException&) {
        // Passed on unchanged; the handler below would otherwise catch it too and add a second
        // prefix.
        throw;
    } catch (const std::exception& e) {
        throw EncrypterException(std::string("[Encrypter] key data cannot be read: ") + e.what());
    }
    data->OnAfterDeserialize();
    return data;
}

void RegisterEncrypterResourceLoaders() {
    engine::Resources::RegisterLoader<EncrypterKeyData>(
        {".json"}, [](const std::filesystem::path& file, std::string_view) -> std::unique_ptr<engine::Object> {
            const auto size = std::filesystem::file_size(file);
            // Checked before the buffer is allocated, so an oversized file costs no memory.
            if (size > EncrypterKeyData::kMaxFileBytes) throw EncrypterException("[Encrypter] key data file too large");
            std::string text(static_cast<std::size_t>(size), '\0');
            std::FILE* f = std::fopen(file.c_str(), "rb");
            if (!f) return nullptr;
            const auto got = std::fread(text.data(), 1, text.size(), f);
            std::fclose(f);
            // A short read would leave zero bytes behind the text, which the parser would reject.
            text.resize(got);
            return EncrypterKeyData::FromJson(text);
        });
}

}  // namespace Tumbra::Encrypter
