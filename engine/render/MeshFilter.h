#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    Mesh* SharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(Mesh* mesh) { mesh_ = Ref<Mesh>(mesh); }
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Mesh> mesh_;
};

}  // namespace engine
