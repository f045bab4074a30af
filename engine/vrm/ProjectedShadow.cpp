/*
 * Fakes a shadow with a black quad that lies flat at this object's height under a target. The
 * quad, its texture and its material are built on the first request and kept by reference; each
 * late update then moves and scales the quad, or hides it while there is no target. Falloff and
 * opacity are fixed at build time, while size is read on each update.
 */
#include "engine/vrm/ProjectedShadow.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Texture.h"

namespace engine {

void ProjectedShadow::VisitFields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("size", size);
    v.Field("opacity", opacity);
    v.Field("soft", soft);
}

GameObject* ProjectedShadow::Disc() {
    if (GameObject* d = disc_.Get()) return d;
    GameObject* d = GameObject::Create("ShadowDisc", GetTransform());
    // Lying on the ground, facing up.
    d->GetTransform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto* mesh = static_cast<Mesh*>(World::Current().AdoptAsset(Mesh::CreateQuad(1.0f, 1.0f)));
    constexpr int kSide = 64;
    auto tex = std::make_unique<Texture>(kSide, kSide, TextureFormat::RGBA8);
    auto px = tex->MutablePixels();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / kSide * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kSide * 2 - 1;
            // Corner pixels lie about 1.39 from the centre, so r is capped at 1; otherwise 1 - r
            // would go negative and the alpha would not fit its byte.
            float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Soft fades from the centre, so r = 0.5 gives 0.25; the other shape is solid up to
            // 0.7, so r = 0.85 gives 0.5.
            float a = soft ? std::pow(1 - r, 2.0f) : (r < 0.7f ? 1.0f : (1 - r) / 0.3f);
            auto* p = &px[static_cast<size_t>((y * kSide + x) * 4)];
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    auto* texture = static_cast<Texture*>(World::Current().AdoptAsset(std::move(tex)));
    auto material = std::make_unique<Material>(Shader::Find("Unlit"));
    material->SetName("ProjectedShadow");
    material->SetMainTexture(texture);
    material->SetColor("_Color", glm::vec4(1, 1, 1, opacity));
    material->SetInt("_Mode", 2);
    material->SetInt("_CullMode", 0);
    auto* mat = static_cast<Material*>(World::Current().AdoptAsset(std::move(material)));
    d->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    d->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    disc_ = d;
    return d;
}

void ProjectedShadow::LateUpdate() {
    Transform* t = target.Get();
    GameObject* d = Disc();
    if (!t) {
        if (d->ActiveSelf()) d->SetActive(false);
        return;
    }
    if (!d->ActiveSelf()) d->SetActive(true);
    glm::vec3 p = t->Position();
    // A hair above the ground so it does not fight with the floor.
    d->GetTransform()->SetPosition(glm::vec3(p.x, GetTransform()->Position().y + 0.001f, p.z));
    // The quad is one unit wide, so the scale is its width: 0.6, or 0.96 when soft.
    float s = soft ? size * 1.6f : size;
    d->GetTransform()->SetLocalScale(glm::vec3(s, s, 1));
}

}  // namespace engine
