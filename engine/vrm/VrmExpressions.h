#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/ExpressionTarget.h"
#include "engine/core/Component.h"
#include "engine/vrm/VrmModelData.h"

namespace engine {

class Transform;

// The model's expressions (joy, blink, look directions, ...) by name, with
// weights 0..1. Changes are resolved in late update into morph-target
// weights (0..100, the blend-shape scale) on the bound meshes, honouring
// the expressions' overrides of blinking, looking and the mouth. Only
// morph targets that some expression binds are written, and only when a
// weight changed, so code that sets blend shapes directly is not undone.
class VrmExpressions : public Component, public ExpressionTarget {
public:
    // Where morph weights go: the node's mesh renderer. Set by whoever builds renderers.
    using MorphWriter = std::function<void(Transform& node, int morphIndex, float weight100)>;

    void Setup(std::shared_ptr<const VrmModelData> data, std::vector<Ref<Transform>> nodes);
    void SetMorphWriter(MorphWriter writer) { writer_ = std::move(writer); }
    // Where material binds go: for a material and a colour type ("color",
    // "shadeColor", ...), the sum of weight x target and the sum of weights;
    // for texture transforms, the blended scale and offset.
    using ColorWriter =
        std::function<void(int material, const std::string& type, glm::vec4 weightedTargets, float weight)>;
    using TextureTransformWriter = std::function<void(int material, glm::vec2 scale, glm::vec2 offset)>;
    void SetMaterialWriters(ColorWriter color, TextureTransformWriter texture) {
        colorWriter_ = std::move(color);
        textureWriter_ = std::move(texture);
    }

    void SetExpressionWeight(const std::string& name, float weight) override;
    float GetWeight(const std::string& name) const;
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;
    // All weights back to 0.
    void ResetWeights();

    // Resolves pending changes now (late update does it each frame).
    void Apply();
    // The last resolved weight (0..100) of a node's morph target.
    float MorphWeight(int node, int morph) const;

    void Awake() override;

private:
    std::shared_ptr<const VrmModelData> data_;
    std::vector<Ref<Transform>> nodes_;
    std::map<std::string, float> weights_;
    std::map<std::pair<int, int>, float> morphs_;
    MorphWriter writer_;
    ColorWriter colorWriter_;
    TextureTransformWriter textureWriter_;
    bool dirty_ = false;
};

}  // namespace engine
