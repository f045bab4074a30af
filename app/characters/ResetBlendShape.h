/*
 * Clears expressions from a set of renderers: the command keeps a list of references and, when
 * invoked, asks each renderer's shared mesh how many shapes it has and zeroes that many weights on
 * the renderer.
 */
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace mirova {

// Sets every shape of every listed mesh to 0.
class ResetBlendShape {
public:
    explicit ResetBlendShape(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> list) : list(std::move(list)) {}
    static ResetBlendShape Instance(std::vector<engine::Ref<engine::SkinnedMeshRenderer>> list) {
        return ResetBlendShape(std::move(list));
    }

    bool Invoke() const {
        for (const auto& r : list) {
            auto* renderer = r.Get();
            auto* mesh = renderer ? renderer->SharedMesh() : nullptr;
            // A reference whose renderer is gone, or a renderer without a mesh, is passed over so
            // the rest of the list is still reset.
            if (!mesh) continue;
            for (int i = 0; i < mesh->BlendShapeCount(); ++i) renderer->SetBlendShapeWeight(i, 0);
        }
        return true;
    }

private:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> list;
};

}  // namespace mirova
