#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/assets/Asset.h"
#include "app/characters/FacialData.h"

namespace mirova {

// One blend-shape weight by the shape's name on the mesh.
class FaceBlendShape {
public:
    FaceBlendShape(std::string index, int value) : index(std::move(index)), value(value) {}
    const std::string& GetIndex() const { return index; }
    int GetValue() const { return value; }

private:
    std::string index;
    int value;
};

// The weights of one facial expression, in the record's order.
class FaceBlendShapes {
public:
    FaceBlendShapes() = default;
    explicit FaceBlendShapes(const std::optional<std::vector<BlendShapeParameter>>& parameters) {
        if (!parameters) return;
        for (const auto& p : *parameters) List.emplace_back(p.blendShapeName.value_or(std::string()), p.weight);
    }
    // The facial record of a kind-7 asset; empty for any other kind.
    static FaceBlendShapes InstanceByAsset(const Asset& asset) {
        if (!asset.GetAssetType().IsFacial()) return {};
        const auto data = asset.GetJsonObject<FacialData>();
        return data ? FaceBlendShapes(data->blendShapeParameters) : FaceBlendShapes();
    }
    static FaceBlendShapes InstanceEmpty() { return {}; }

    std::vector<FaceBlendShape> List;
};

}  // namespace mirova
