/*
 * Follows a VRM model from its JSON to what the renderer holds. One test edits a generated model,
 * parses it, builds game objects from it and then looks at a single skinned mesh with its bone,
 * blend shapes and toon material. After that it drives expressions and reads the results back from
 * the renderer and the material. The steps build on each other: the last checks compare a second
 * build with the first one's pointers.
 */
#include <gtest/gtest.h>

#include "TestModel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmImporter.h"
#include "engine/vrm/VrmInstance.h"

using namespace engine;
using vrmtest::json;

namespace {

TEST(VrmRenderers, SkinnedMeshesCarryBonesBindPosesAndNamedBlendShapes) {
    engine::testing::HeadlessApp app;
    auto d = vrmtest::MakeModel();
    d.j["materials"] = json::array({{{"name", "Skin"},
                                     {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0.25, 1}}}},
                                     {"doubleSided", true},
                                     {"extensions",
                                      {{"VRMC_materials_mtoon",
                                        {{"specVersion", "1.0"},
                                         {"shadeColorFactor", {0.2, 0.1, 0.1}},
                                         {"outlineWidthMode", "worldCoordinates"},
                                         {"outlineWidthFactor", 0.003}}}}}}});
    d.j["meshes"][0]["primitives"][0]["material"] = 0;
    // A custom expression that pulls material 0 towards pure red; the colour checks further down
    // rest on this target.
    d.j["extensions"]["VRMC_vrm"]["expressions"]["custom"] = {
        {"flush",
         {{"materialColorBinds",
           json::array({{{"material", 0}, {"type", "color"}, {"targetValue", {1, 0, 0, 1}}}})}}}};
    auto data = VrmParser::Parse(d.Glb());
    // The mirror into the engine's frame swaps two corners of each triangle.
    EXPECT_EQ(data->meshes[0].primitives[0].indices, (std::vector<std::uint32_t>{0, 2, 1}));
    GameObject* root = VrmImporter::Build(data);
    auto* inst = root->GetComponent<VrmInstance>();
    auto* r = inst->Node(22)->GetGameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    Mesh* mesh = r->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->VertexCount(), 3);
    EXPECT_EQ(mesh->GetBlendShapeIndex("happy"), 1);
    // ASSERT rather than EXPECT: the next check reads Bones()[0], which must not happen on an
    // empty list.
    ASSERT_EQ(r->Bones().size(), 1u);
    EXPECT_EQ(r->Bones()[0].Get(), inst->Node(5));
    EXPECT_TRUE(r->IsSkinned());
    Material* m = r->SharedMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetShader()->Name(), "Toon");
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Outline_Width"), 0.003f);
    EXPECT_EQ(m->GetInt("_CullMode"), 0);
    EXPECT_TRUE(m->HasProperty("_Offset_Z"));
    // Expressions write the renderer's blend shapes (0..100).
    root->GetComponent<VrmExpressions>()->SetExpressionWeight("happy", 0.6f);
    // Each change of a weight is followed by one frame before the result is read.
    app.StepFrames(1);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 30.0f);
    // Colour binds blend the material's colour from its value as built.
    root->GetComponent<VrmExpressions>()->SetExpressionWeight("flush", 0.5f);
    app.StepFrames(1);
    // Halfway from (1, 0.5, 0.25) to the target (1, 0, 0): green 0.5 becomes 0.25 and blue 0.25
    // becomes 0.125, while red is 1 at both ends.
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(1, 0.25f, 0.125f, 1));
    root->GetComponent<VrmExpressions>()->SetExpressionWeight("flush", 0.0f);
    app.StepFrames(1);
    // At weight 0 the built colour must return exactly. Blending from the current colour instead
    // would leave the halved values in place.
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    // A second model from the same data shares the material.
    GameObject* twin = VrmImporter::Build(data);
    auto* r2 =
        twin->GetComponent<VrmInstance>()->Node(22)->GetGameObject()->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(r2->SharedMaterial(), m);
    EXPECT_EQ(r2->SharedMesh(), mesh);
}

}  // namespace
