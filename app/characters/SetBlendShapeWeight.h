#pragma once

#include "app/characters/FaceBlendShapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace mirova {

// Puts one expression on one face mesh: every shape to 0, then the listed
// weights; a name the mesh lacks is skipped.
class SetBlendShapeWeight {
public:
    SetBlendShapeWeight(engine::SkinnedMeshRenderer* meshRenderer, FaceBlendShapes shapes)
        : meshRenderer(meshRenderer), shapes(std::move(shapes)) {}

    bool Invoke() const {
        auto* mesh = meshRenderer ? meshRenderer->SharedMesh() : nullptr;
        if (!mesh) return true;
        for (int i = 0; i < mesh->BlendShapeCount(); ++i) meshRenderer->SetBlendShapeWeight(i, 0);
        for (const auto& s : shapes.List) {
            const int index = mesh->GetBlendShapeIndex(s.GetIndex());
            if (index >= 0) meshRenderer->SetBlendShapeWeight(index, static_cast<float>(s.GetValue()));
        }
        return true;
    }

private:
    engine::SkinnedMeshRenderer* meshRenderer;
    FaceBlendShapes shapes;
};

}  // namespace mirova
