/*
 * Finds the mesh through the sibling MeshFilter on each call, giving null without an object or a
 * filter.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshRenderer::DrawnMesh() const {
    auto* filter = GetGameObject() ? GetGameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->SharedMesh() : nullptr;
}

}  // namespace engine
