/*
 * Resolves named expression weights into morph-target weights, material colours and texture
 * transforms. Setup fills weights_ and morphs_ from the model's expressions; the setters touch
 * only weights_ and raise dirty_. Apply then works in passes: it gathers the override factors,
 * sums the morph binds, sums the material binds, and hands the totals to the writers that are set.
 */
#include "engine/vrm/VrmExpressions.h"

#include <algorithm>
#include <set>

#include "engine/core/Transform.h"
#include "engine/vrm/VrmRuntime.h"

namespace engine {
namespace {
bool IsBlink(const std::string& n) {
    return n == "blink" || n == "blinkLeft" || n == "blinkRight";
}
bool IsLook(const std::string& n) {
    return n == "lookUp" || n == "lookDown" || n == "lookLeft" || n == "lookRight";
}
bool IsMouth(const std::string& n) {
    return n == "aa" || n == "ih" || n == "ou" || n == "ee" || n == "oh";
}
}  // namespace

void VrmExpressions::Awake() {
    VrmRuntime::Get().Add(this);
}

void VrmExpressions::Setup(std::shared_ptr<const VrmModelData> data, std::vector<Ref<Transform>> nodes) {
    data_ = std::move(data);
    nodes_ = std::move(nodes);
    weights_.clear();
    morphs_.clear();
    // This fixes the names that SetExpressionWeight accepts. Expressions that bind the same (node,
    // index) share one entry, in which Apply adds up their shares.
    for (auto& e : data_->expressions) {
        weights_[e.name] = 0;
        for (auto& b : e.morphTargetBinds) morphs_[{b.node, b.index}] = 0;
    }
}

void VrmExpressions::SetExpressionWeight(const std::string& name, float weight) {
    auto it = weights_.find(name);
    if (it == weights_.end()) return;  // a clip may animate expressions this model lacks
    weight = std::clamp(weight, 0.0f, 1.0f);
    // Comparing after the clamp means that 1.5 on a weight already at 1 is no change and causes no
    // new writes.
    if (it->second != weight) {
        it->second = weight;
        dirty_ = true;
    }
}

float VrmExpressions::GetWeight(const std::string& name) const {
    auto it = weights_.find(name);
    return it == weights_.end() ? 0.0f : it->second;
}

bool VrmExpressions::Has(const std::string& name) const {
    return weights_.count(name) > 0;
}

std::vector<std::string> VrmExpressions::Names() const {
    std::vector<std::string> out;
    if (data_)
        for (auto& e : data_->expressions) out.push_back(e.name);
    return out;
}

void VrmExpressions::ResetWeights() {
    for (auto& [n, w] : weights_)
        if (w != 0) {
            w = 0;
            dirty_ = true;
        }
}

float VrmExpressions::MorphWeight(int node, int morph) const {
    auto it = morphs_.find({node, morph});
    return it == morphs_.end() ? 0.0f : it->second;
}

void VrmExpressions::Apply() {
    if (!dirty_ || !data_) return;
    dirty_ = false;
    float blink = 1, look = 1, mouth = 1;
    auto effective = [&](const VrmExpression& e) {
        float w = GetWeight(e.name);
        // A binary expression is off up to and including 0.5 and fully on above it.
        return e.isBinary ? (w > 0.5f ? 1.0f : 0.0f) : w;
    };
    // All factors are gathered before any weight is scaled, so the order of expressions in the
    // file has no effect. Two Blend overrides at 0.5 and 0.4 leave 0.5 * 0.6 = 0.3; a Block gives
    // 0, and later Blends keep it there.
    for (auto& e : data_->expressions) {
        float w = effective(e);
        if (w <= 0) continue;
        auto apply = [&](VrmExpressionOverride o, float& factor) {
            if (o == VrmExpressionOverride::Block)
                factor = 0;
            else if (o == VrmExpressionOverride::Blend)
                factor *= 1 - w;
        };
        apply(e.overrideBlink, blink);
        apply(e.overrideLookAt, look);
        apply(e.overrideMouth, mouth);
    }
    // The sums start afresh, so a target whose expressions have all gone back to 0 is still
    // written, as 0.
    for (auto& [k, v] : morphs_) v = 0;
    for (auto& e : data_->expressions) {
        float w = effective(e);
        if (IsBlink(e.name))
            w *= blink;
        else if (IsLook(e.name))
            w *= look;
        else if (IsMouth(e.name))
            w *= mouth;
        if (w <= 0) continue;
        // An expression at 0.5 with a bind weight of 0.8 adds 40.
        for (auto& b : e.morphTargetBinds) morphs_[{b.node, b.index}] += w * b.weight * 100.0f;
    }
    // Material binds: every bound (material, colour) and texture transform is
    // written each time, so a weight going back to 0 restores the base value.
    std::map<std::pair<int, std::string>, std::pair<glm::vec4, float>> colors;
    std::map<int, std::pair<glm::vec2, glm::vec2>> transforms;
    for (auto& e : data_->expressions) {
        float w = effective(e);
        for (auto& b : e.materialColorBinds) {
            auto& c = colors[{b.material, b.type}];
            c.first += b.targetValue * w;
            c.second += w;
        }
        for (auto& b : e.textureTransformBinds) {
            auto& t = transforms.try_emplace(b.material, glm::vec2(1.0f), glm::vec2(0.0f)).first->second;
            // The scale blends from 1, not from 0: a target scale of 2 at weight 0.5 gives 1.5.
            t.first += (b.scale - glm::vec2(1.0f)) * w;
            t.second += b.offset * w;
        }
    }
    if (colorWriter_)
        for (auto& [k, v] : colors) colorWriter_(k.first, k.second, v.first, std::min(v.second, 1.0f));
    if (textureWriter_)
        for (auto& [m, t] : transforms) textureWriter_(m, t.first, t.second);
    for (auto& [k, v] : morphs_) {
        // Shares of 70 and 60 add up to 130 and are held at 100. The capped value is stored before
        // the writer is checked, so MorphWeight reports it even when no writer is set.
        v = std::min(v, 100.0f);
        if (!writer_ || k.first < 0 || static_cast<size_t>(k.first) >= nodes_.size()) continue;
        if (Transform* t = nodes_[static_cast<size_t>(k.first)].Get()) writer_(*t, k.second, v);
    }
}

}  // namespace engine
