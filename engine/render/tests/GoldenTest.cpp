// Pictures of small scenes compared with committed goldens. Make a golden
// again (after a deliberate change) with MIROVA_UPDATE_GOLDENS=1, and look
// at it before committing it.
#include "RenderTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;
using namespace engine::render::testing;

namespace {

GameObject* MakeLight(const glm::vec3& euler, const glm::vec4& color = glm::vec4(1), float intensity = 1.0f) {
    auto* go = GameObject::Create("Light");
    go->GetTransform()->SetEulerAngles(euler);
    auto* l = go->AddComponent<Light>();
    l->SetColor(color);
    l->SetIntensity(intensity);
    return go;
}

// A box from y = 0 to y = height, `segments` rings high, with two bones: the
// lower half follows bone 0 (at y = 0), the upper half bone 1 (at y =
// height/2), blended across the middle ring.
std::unique_ptr<Mesh> MakeBar(float width, float height, int segments) {
    std::vector<glm::vec3> v;
    std::vector<BoneWeight> w;
    std::vector<std::uint32_t> idx;
    float h = width / 2;
    const glm::vec2 ring[4] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};  // x, z around the bar
    for (int s = 0; s <= segments; ++s) {
        float y = height * static_cast<float>(s) / static_cast<float>(segments);
        float t = std::clamp((y / height - 0.4f) / 0.2f, 0.0f, 1.0f);  // 0 below 40 %, 1 above 60 %
        for (auto& r : ring) {
            v.push_back({r.x, y, r.y});
            BoneWeight bw;
            bw.boneIndex = {0, 1, 0, 0};
            bw.weight = {1 - t, t, 0, 0};
            w.push_back(bw);
        }
    }
    for (int s = 0; s < segments; ++s) {
        for (int k = 0; k < 4; ++k) {
            auto a = static_cast<std::uint32_t>(s * 4 + k),
                 b = static_cast<std::uint32_t>(s * 4 + (k + 1) % 4);
            // Clockwise seen from outside: lower a, upper a, upper b.
            idx.insert(idx.end(), {a, b + 4, a + 4, a, b, b + 4});
        }
    }
    auto m = std::make_unique<Mesh>();
    m->SetName("Bar");
    m->SetVertices(std::move(v));
    m->SetTriangles(std::move(idx));
    m->RecalculateNormals();
    m->SetBoneWeights(std::move(w));
    m->SetBindPoses(
        {glm::mat4(1.0f), glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, height / 2, 0)))});
    return m;
}

// A square grid in the XY plane facing the camera, with a shape "Bulge" that
// lifts the upper edge and pinches the middle.
std::unique_ptr<Mesh> MakeShapeGrid(int n) {
    std::vector<glm::vec3> v, d;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(n),
                  fy = static_cast<float>(y) / static_cast<float>(n);
            v.push_back({fx - 0.5f, fy - 0.5f, 0});
            uv.push_back({fx, fy});
            float lift = fy * fy * 0.6f;
            float pinch = (fx - 0.5f) * -0.5f * std::sin(fy * 3.14159f);
            d.push_back({pinch, lift, 0});
        }
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            auto i = static_cast<std::uint32_t>(y * (n + 1) + x), up = i + static_cast<std::uint32_t>(n + 1);
            idx.insert(idx.end(), {i, up, up + 1, i, up + 1, i + 1});
        }
    }
    auto m = std::make_unique<Mesh>();
    m->SetName("Grid");
    m->SetVertices(std::move(v));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(idx));
    m->RecalculateNormals();
    m->AddBlendShape("Other", std::vector<glm::vec3>(m->Vertices().size(), glm::vec3(0, 0, 0.1f)));
    m->AddBlendShape("Bulge", std::move(d));
    return m;
}

}  // namespace

TEST_F(RenderTest, GoldenLitCube) {
    MakeCamera({0, 0, -3}, {0, 0, 0}, {0.25f, 0.25f, 0.3f, 1});
    MakeLight({50, -60, 0});
    Material* mat = MakeMaterial("Toon", {0.9f, 0.3f, 0.2f, 1});
    mat->SetColor("_ShadeColor", {0.35f, 0.1f, 0.15f, 1});
    mat->SetFloat("_ShadeToony", 0.0f);
    mat->SetColor("_RimColor", {0.3f, 0.3f, 0.5f, 1});
    mat->SetFloat("_RimFresnelPower", 3.0f);
    MakeMeshObject("Cube", Keep(Mesh::CreateCube(1.0f)), mat, {0, 0, 0}, {25, 40, 0});
    auto px = DrawFrame();
    ExpectMatchesGolden("lit_cube", width_, height_, px);
}

TEST_F(RenderTest, GoldenToonOutline) {
    MakeCamera({0, 0, -3}, {0, 0, 0}, {0.9f, 0.9f, 0.9f, 1});
    MakeLight({30, 30, 0});
    Material* mat = MakeMaterial("Toon", {0.4f, 0.7f, 1.0f, 1});
    mat->SetColor("_ShadeColor", {0.2f, 0.3f, 0.6f, 1});
    mat->SetFloat("_ShadeToony", 0.95f);
    mat->SetFloat("_Outline_Width", 4.0f);
    mat->SetColor("_OutlineColor", {0.05f, 0.05f, 0.1f, 1});
    mat->SetFloat("_OutlineLightingMix", 0.0f);
    MakeMeshObject("Cube", Keep(Mesh::CreateCube(1.0f)), mat, {0, 0, 0}, {20, 30, 0});
    auto px = DrawFrame();
    ExpectMatchesGolden("toon_outline", width_, height_, px);
}

TEST_F(RenderTest, GoldenSkinnedMeshBentByABone) {
    MakeCamera({0, 1, -4}, {0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
    MakeLight({30, -40, 0});
    auto* root = GameObject::Create("Root");
    root->GetTransform()->SetPosition({0, -0.2f, 0});
    auto* joint = GameObject::Create("Joint", root->GetTransform());
    joint->GetTransform()->SetLocalPosition({0, 1.0f, 0});
    joint->GetTransform()->SetLocalEulerAngles({0, 0, -50});  // bends the upper half to the right
    auto* go = GameObject::Create("Bar");
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(Keep(MakeBar(0.4f, 2.0f, 10)));
    smr->SetBones({root->GetTransform(), joint->GetTransform()});
    Material* mat = MakeMaterial("Toon", {0.3f, 0.8f, 0.4f, 1});
    mat->SetFloat("_ShadeToony", 0.5f);
    smr->SetSharedMaterial(mat);
    auto px = DrawFrame();
    ExpectMatchesGolden("skinned_bend", width_, height_, px);

    // The bend follows the bone: straightened, the top sits above the root.
    joint->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    auto straight = DrawFrame();
    auto* cam = GameObject::FindObjectOfType<Camera>();
    glm::vec3 top = cam->WorldToScreenPoint({0, 1.75f, 0});
    EXPECT_NE(PixelAt(straight, static_cast<int>(top.x), height_ - 1 - static_cast<int>(top.y)),
              PixelAt(px, static_cast<int>(top.x), height_ - 1 - static_cast<int>(top.y)));
}

TEST_F(RenderTest, GoldenBlendShapeAtHalfAndFullWeight) {
    MakeCamera({0, 0.2f, -2.2f}, {0, 0, 0}, {0.1f, 0.1f, 0.15f, 1});
    Mesh* grid = Keep(MakeShapeGrid(12));
    Material* mat = MakeMaterial("Unlit", {1, 0.85f, 0.3f, 1});
    mat->SetInt("_CullMode", 0);
    auto* go = GameObject::Create("Face");
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(grid);
    smr->SetSharedMaterial(mat);
    int bulge = grid->GetBlendShapeIndex("Bulge");
    ASSERT_EQ(bulge, 1);
    for (float weight : {50.0f, 100.0f}) {
        smr->SetBlendShapeWeight(bulge, weight);
        auto px = DrawFrame();
        ExpectMatchesGolden("blendshape_" + std::to_string(static_cast<int>(weight)), width_, height_, px);
    }
}

TEST_F(RenderTest, GoldenAlphaBlendedQuadOverOpaque) {
    MakeCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1});
    Mesh* quad = Keep(Mesh::CreateQuad(1.2f, 1.2f));
    // The transparent quad comes first in the hierarchy and is nearer: it must
    // still be drawn after (over) the opaque one.
    Material* glass = MakeMaterial("Unlit", {1, 0.1f, 0.1f, 0.5f});
    glass->SetInt("_Mode", 2);
    MakeMeshObject("Glass", quad, glass, {0.3f, 0.3f, -0.5f});
    MakeMeshObject("Solid", quad, MakeMaterial("Unlit", {0.1f, 0.2f, 1, 1}), {-0.3f, -0.3f, 0});
    auto px = DrawFrame();
    ExpectMatchesGolden("alpha_over_opaque", width_, height_, px);
    // Where both cover the screen the colour is an even mix.
    auto* cam = GameObject::FindObjectOfType<Camera>();
    glm::vec3 p = cam->WorldToScreenPoint({0, 0, 0});
    glm::ivec4 mixed = PixelAt(px, static_cast<int>(p.x), height_ - 1 - static_cast<int>(p.y));
    EXPECT_NEAR(mixed.r, 140, 3);
    EXPECT_NEAR(mixed.g, 38, 3);
    EXPECT_NEAR(mixed.b, 140, 3);
}
