/*
 * Looks up assets in an open bundle by a name that may address a sub-asset with ">". Synchronous
 * lookups go through LoadAssetOfType, which splits the name, loads the main asset with its
 * sub-assets and picks one by type and name. A missing bundle or main asset raises the store's
 * not-registered exception.
 */
#include "app/assets/encrypter/BridgeAssetBundle.h"

#include <vector>

#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/EncrypterErrorDefine.h"
#include "app/assets/encrypter/EncrypterException.h"
#include "engine/bundle/BundleFormat.h"

namespace Tumbra::Encrypter {

namespace {

// Keeps empty pieces and returns at least one part: "a>b" gives "a" and "b", "a>" gives "a" and
// "", and "a" gives just "a".
std::vector<std::string> SplitSub(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto p = name.find('>', start);
        parts.emplace_back(name.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

[[noreturn]] void NotRegistered(const std::string& label, std::string_view name) {
    throw EncrypterFileNotFoundException(EncrypterCore::MultiLangFormat(
        EncrypterErrorDefine::LabelisNull2_J, EncrypterErrorDefine::LabelisNull2_E, label, std::string(name)));
}

}  // namespace

engine::Object* BridgeAssetBundle::LoadAsset(std::string_view name) {
    // Passing engine::Object as the type selects the plain form of name splitting, and any
    // non-null object matches.
    return LoadAssetOfType(name, typeid(engine::Object), [](engine::Object* o) { return o != nullptr; });
}

engine::Object* BridgeAssetBundle::LoadAssetOfType(std::string_view name, const std::type_info& type,
                                                   bool (*isType)(engine::Object*)) {
    if (!assetBundle) NotRegistered(labelName, name);
    const auto parts = SplitSub(name);
    if (parts.size() == 1) {
        // An object of the wrong type is reported just like a missing one.
        if (auto* o = assetBundle->LoadAsset(name); o && isType(o)) return o;
        NotRegistered(labelName, name);
    }
    // The generic form names the main asset by the text before the last ">",
    // the plain form by the text before the first.
    const bool generic = type != typeid(engine::Object);
    // For "a>b>c" the generic form loads "a>b" and the plain form loads "a"; both then look for
    // "c".
    const std::string main = generic ? std::string(name.substr(0, name.find_last_of('>'))) : parts.front();
    const auto objects = assetBundle->LoadAssetWithSubAssets(main);
    if (objects.empty()) NotRegistered(labelName, name);
    // Both sides are case-folded, so the sub-asset's name matches whatever its case.
    const std::string wanted = engine::bundle_format::FoldCase(parts.back());
    for (auto* o : objects) {
        if (isType(o) && engine::bundle_format::FoldCase(o->Name()) == wanted) return o;
    }
    return nullptr;  // the main asset is there, the sub-asset is not
}

std::shared_ptr<engine::AssetBundleRequest> BridgeAssetBundle::LoadAssetAsync(std::string_view name) {
    const auto gt = name.find('>');
    // Only the text before the first ">" is requested, so the result covers the main asset with
    // its sub-assets and the choice is left to the caller.
    if (gt != std::string_view::npos) return assetBundle->LoadAssetWithSubAssetsAsync(name.substr(0, gt));
    return assetBundle->LoadAssetAsync(name);
}

void BridgeAssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (assetBundle) assetBundle->Unload(unloadAllLoadedObjects);
}

}  // namespace Tumbra::Encrypter
