#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/assets/encrypter/EncryptLabelData.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace Tumbra::Encrypter {

// A field type for authored objects that point at an asset inside an encrypted
// bundle: the bundle's label and the asset's name in it. Reading the asset
// loads the bundle from the cache first when it is not loaded yet.
//
// In scene and template files: {"labelData": {"labelName": "...", "path": "..."}}.
// An "asset" key (the authoring tools' own reference) is accepted and not read.
template <class T>
class EncryptAsset {
public:
    // The authoring tools' reference; nothing at run time reads it.
    engine::Ref<T> asset;
    EncryptLabelData labelData;

    EncryptAsset() = default;
    explicit EncryptAsset(EncryptLabelData data) : labelData(std::move(data)) {}

    // Both the label and the asset name are set.
    bool HasLabelData() const { return !labelData.LabelName().empty() && !labelData.Path().empty(); }

    // The asset. A label that is not loaded is loaded from its cache file first
    // (synchronously, no password). A reference without label data names no
    // asset and gives null without asking the store; the store's own failures
    // (label unknown, file gone, asset missing) are its exceptions, and a label
    // still loading gives null with the store's warning.
    T* Load() const {
        if (!HasLabelData()) return nullptr;
        if (!EncrypterCore::CheckBundleLoaded(labelData.LabelName()))
            EncrypterCore::LoadBundleFromStream(labelData.LabelName(), "", 0);
        return EncrypterCore::LoadAsset<T>(labelData.LabelName(), labelData.Path(), "");
    }
    operator T*() const { return Load(); }
    operator const EncryptLabelData&() const { return labelData; }
};

}  // namespace Tumbra::Encrypter

namespace engine {

template <class T>
struct FieldCodec<Tumbra::Encrypter::EncryptAsset<T>> {
    static void Read(const nlohmann::json& j, Tumbra::Encrypter::EncryptAsset<T>& v, FieldVisitor&) {
        if (j.is_null()) {
            v.labelData = {};
            return;
        }
        if (!j.is_object()) throw FieldError("an encrypted asset reference must be an object");
        Tumbra::Encrypter::EncryptLabelData data;
        if (auto it = j.find("labelData"); it != j.end() && !it->is_null()) {
            if (!it->is_object()) throw FieldError("\"labelData\" must be an object");
            data = Tumbra::Encrypter::EncryptLabelData(it->value("labelName", std::string()),
                                                       it->value("path", std::string()));
        }
        v.labelData = std::move(data);
    }
    static nlohmann::json Write(const Tumbra::Encrypter::EncryptAsset<T>& v, FieldVisitor&) {
        return {{"labelData", {{"labelName", v.labelData.LabelName()}, {"path", v.labelData.Path()}}}};
    }
};

}  // namespace engine
