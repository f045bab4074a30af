/*
 * Prepares the poster's surface once and then dresses it anew for each event. Awake supplies
 * whatever mesh or material the scene left out and hides the object; Initialize sets size, place
 * and picture without showing it, so the caller decides when it appears. The position set there is
 * also what the two measuring methods work from.
 */
#include "app/shooting/qr_event/PanelImage.h"

#include "engine/core/FieldVisitor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Texture.h"

namespace mirova {

void PanelImage::VisitFields(engine::FieldVisitor& v) {
    v.Field("_material", _material);
    v.Field("_transform", _transform);
}

void PanelImage::Awake() {
    // The poster's surface is a 1 × 1 square centred on the node; the scale gives it its size.
    if (auto* filter = GetGameObject()->GetComponent<engine::MeshFilter>(); filter && !filter->SharedMesh()) {
        auto* quad = engine::World::Current().AdoptAsset(engine::Mesh::CreateQuad(1.0f, 1.0f));
        filter->SetSharedMesh(static_cast<engine::Mesh*>(quad));
    }
    // Without a material set in the scene the panel shows the poster on its own renderer's copy.
    if (!_material) {
        if (auto* renderer = GetGameObject()->GetComponent<engine::Renderer>())
            _material = renderer->GetMaterial();
    }
    GetGameObject()->SetActive(false);
}

engine::Transform* PanelImage::PanelTransform() const {
    return _transform ? _transform.Get() : GetTransform();
}

void PanelImage::SetActive(bool active) {
    GetGameObject()->SetActive(active);
}

void PanelImage::Initialize(engine::Texture* texture2D, const glm::vec3& localPosition,
                            const glm::vec3& localEulerAngle) {
    auto* t = PanelTransform();
    if (texture2D) {
        // A poster of 600 × 900 pixels becomes 0.6 × 0.9 units. Without a texture the earlier
        // scale stays.
        t->SetLocalScale({texture2D->Width() * 0.001f, texture2D->Height() * 0.001f, 1.0f});
    }
    t->SetLocalPosition(localPosition);
    t->SetLocalEulerAngles(localEulerAngle);
    // The previous poster is destroyed here because the panel owns it. The same texture passed
    // again must survive, since it is put back on the material below.
    if (auto* old = previewImage.Get(); old && old != texture2D) engine::DestroyImmediate(old);
    if (auto* m = _material.Get()) m->SetMainTexture(texture2D);
    previewImage = texture2D;
}

float PanelImage::PanelDistance() const {
    return glm::length(PanelTransform()->LocalPosition());
}

glm::vec3 PanelImage::GetPanelBottomPosition() const {
    auto* t = PanelTransform();
    // The square is one unit high before scaling, so half the y scale reaches its edge: a scale of
    // 0.9 goes 0.45 down the panel's own up axis, tilt included.
    return t->Position() + t->Up() * (-0.5f * t->LocalScale().y);
}

void PanelImage::OnDestroy() {
    if (auto* tex = previewImage.Get()) engine::DestroyImmediate(tex);
    previewImage = nullptr;
}

}  // namespace mirova
