/*
 * Loads the labelled bundle unless it is loaded already, takes the text asset of the same name
 * from it and parses that text.
 */
#include "app/frame/api/BuiltInMasterData.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/Resources.h"

namespace mirova {

nlohmann::json BuiltInMasterData::ReadObject(const std::string& label) {
    using Tumbra::Encrypter::EncrypterCore;
    if (!EncrypterCore::IsLoadedBundle(label)) EncrypterCore::LoadBundleFromRes(label, "", 0);
    const auto* text = EncrypterCore::LoadAssetFromRes<engine::TextAsset>(label, label);
    if (!text) throw std::runtime_error("the master data " + label + " has no text asset");
    nlohmann::json j = nlohmann::json::parse(text->Text(), nullptr, false);
    // A failed parse gives a discarded value, which is no object either, so this test covers bad
    // JSON as well as a top-level array.
    if (!j.is_object()) throw std::runtime_error("the master data " + label + " is not a JSON object");
    return j;
}

}  // namespace mirova
