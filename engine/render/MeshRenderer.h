#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object with the object's transform.
class MeshRenderer : public Renderer {
public:
    Mesh* DrawnMesh() const override;
};

}  // namespace engine
