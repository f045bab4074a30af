/*
 * Exposes the mesh reference to field visitors under the key "mesh".
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void MeshFilter::VisitFields(FieldVisitor& v) {
    v.Field("mesh", mesh_);
}

}  // namespace engine
