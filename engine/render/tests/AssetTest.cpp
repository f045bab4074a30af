/*
 * Checks the render assets and helpers that can be tested without comparing a picture: materials,
 * meshes, PNG coding and layer masks. Tests that create game objects first start a HeadlessApp,
 * which gives them a world, while the others work on plain objects. Shader keywords and layer
 * names are reached through static functions, so what one test sets there outlives its local
 * objects. Materials and renderers hold plain pointers to the textures and meshes they are given,
 * so the order in which a test destroys things matters.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Texture.h"

using namespace engine;

TEST(Material, PropertiesFallBackToTheShaderAndCopiesAreIndependent) {
    Material toon(Shader::Find("Toon"));
    // Declared by the toon shader, with defaults, before anything is set.
    for (const char* name :
         {"_Offset_Z", "_Outline_Width", "_RimLight_InsideMask", "_ShadeToony", "_Color"}) {
        EXPECT_TRUE(toon.HasProperty(name)) << name;
    }
    EXPECT_FLOAT_EQ(toon.GetFloat("_ShadeToony"), 0.9f);
    EXPECT_EQ(toon.GetColor("_Color"), glm::vec4(1.0f));
    EXPECT_FALSE(toon.HasProperty("_Nothing"));
    // A property that neither the shader nor the material knows reads as zero instead of throwing.
    EXPECT_FLOAT_EQ(toon.GetFloat("_Nothing"), 0.0f);

    Material unlit;  // the default shader
    EXPECT_EQ(unlit.GetShader(), Shader::Find("Unlit"));
    EXPECT_FALSE(unlit.HasProperty("_Offset_Z"));
    unlit.SetFloat("_Offset_Z", 0.2f);  // kept, though the shader does not read it
    EXPECT_TRUE(unlit.HasProperty("_Offset_Z"));

    int id = Shader::PropertyToID("_Outline_Width");
    EXPECT_EQ(id, Shader::PropertyToID("_Outline_Width"));
    EXPECT_EQ(Shader::IdToName(id), "_Outline_Width");
    // The version must be read before the write, as the check is that setting a value raises it.
    // The write goes through the id and the read below through the name, so both must reach the
    // same property.
    auto v0 = toon.Version();
    toon.SetFloat(id, 0.25f);
    EXPECT_GT(toon.Version(), v0);
    EXPECT_FLOAT_EQ(toon.GetFloat("_Outline_Width"), 0.25f);
    // Mode 2 moves the material to queue 3000 by itself. A queue set explicitly afterwards wins
    // over the one that follows from the mode.
    toon.SetInt("_Mode", 2);
    EXPECT_EQ(toon.RenderQueue(), 3000);
    toon.SetRenderQueue(2100);
    EXPECT_EQ(toon.RenderQueue(), 2100);
    // Enabled out of order and once twice: the list comes back sorted and without duplicates.
    toon.EnableKeyword("B_ON");
    toon.EnableKeyword("A_ON");
    toon.EnableKeyword("A_ON");
    EXPECT_EQ(toon.Keywords(), (std::vector<std::string>{"A_ON", "B_ON"}));

    // The clone takes the explicit queue and the keywords with it, but later changes to the clone
    // must not reach the source.
    auto copy = toon.Clone();
    copy->SetFloat("_Outline_Width", 1.0f);
    copy->DisableKeyword("A_ON");
    EXPECT_FLOAT_EQ(toon.GetFloat("_Outline_Width"), 0.25f);
    EXPECT_TRUE(toon.IsKeywordEnabled("A_ON"));
    EXPECT_EQ(copy->RenderQueue(), 2100);

    Shader::EnableKeyword("Disable_Plane");
    EXPECT_TRUE(Shader::IsKeywordEnabled("Disable_Plane"));
    // Switched off again because the keyword is global and would still be on for later tests in
    // the same process.
    Shader::DisableKeyword("Disable_Plane");
    EXPECT_FALSE(Shader::IsKeywordEnabled("Disable_Plane"));

    // Scale and offset belong to the property name, not to a texture, so they can be set while the
    // slot is still empty.
    toon.SetTextureScale("_MainTex", {2, 3});
    toon.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(toon.GetTextureScale("_MainTex"), glm::vec2(2, 3));
    EXPECT_EQ(toon.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(toon.GetTexture("_MainTex"), nullptr);
    Texture tex(2, 2);
    toon.SetMainTexture(&tex);
    EXPECT_EQ(toon.MainTexture(), &tex);
    EXPECT_EQ(toon.GetTextureScale("_MainTex"), glm::vec2(2, 3));  // setting the texture keeps its scale
}

TEST(Material, RendererInstanceLeavesTheSharedMaterialAlone) {
    engine::testing::HeadlessApp app;
    // The world takes ownership here, so the test and both renderers keep only plain pointers.
    auto* shared = static_cast<Material*>(World::Current().AdoptAsset(std::make_unique<Material>()));
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call copies the shared material and puts the copy in this renderer's slot. That is
    // why SharedMaterial() on the same renderer returns the copy below, while the other renderer
    // still has the original.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own);  // made once
    own->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(1));
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(a->SharedMaterial(), own);
}

TEST(Mesh, BlendShapesByNameAndWeightsPerRenderer) {
    engine::testing::HeadlessApp app;
    auto mesh = Mesh::CreateQuad();
    // A shape needs one offset per vertex: a quad has four, so a single one is refused.
    EXPECT_THROW(mesh->AddBlendShape("short", {glm::vec3(1)}), std::invalid_argument);
    mesh->AddBlendShape("Smile", std::vector<glm::vec3>(4, glm::vec3(0, 1, 0)));
    mesh->AddBlendShape("Blink", std::vector<glm::vec3>(4, glm::vec3(1, 0, 0)));
    // The count fits this time, so it is the repeated name that is refused.
    EXPECT_THROW(mesh->AddBlendShape("Smile", std::vector<glm::vec3>(4)), std::invalid_argument);
    EXPECT_EQ(mesh->BlendShapeCount(), 2);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Blink"), 1);
    EXPECT_EQ(mesh->GetBlendShapeIndex("blink"), -1);  // names are case-sensitive
    EXPECT_EQ(mesh->GetBlendShapeName(0), "Smile");
    EXPECT_EQ(mesh->GetBlendShapeName(5), "");

    auto* smr = GameObject::Create("Face")->AddComponent<SkinnedMeshRenderer>();
    smr->SetSharedMesh(mesh.get());
    EXPECT_FALSE(smr->HasActiveBlendShapes());
    smr->SetBlendShapeWeight(0, 50);
    smr->SetBlendShapeWeight(1, 250);  // clamped
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(1), 100.0f);
    smr->SetBlendShapeWeight(1, -3);
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(1), 0.0f);
    smr->SetBlendShapeWeight(7, 10);  // not in the mesh: ignored, said once
    // A negative index is ignored too, and adds no second warning to the one counted below.
    smr->SetBlendShapeWeight(-1, 10);
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(7), 0.0f);
    EXPECT_EQ(app.Logs().Count(LogLevel::Warning, "blend shape index"), 1);
    std::vector<glm::vec3> p, n;
    // Weights are percentages: Smile at 50 adds half of (0, 1, 0), and Blink at 0 adds nothing.
    smr->ApplyBlendShapes(p, n);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], mesh->Vertices()[0] + glm::vec3(0, 0.5f, 0));
    smr->SetBlendShapeWeight(1, 100);
    // The same vectors are passed again and y is still raised by 0.5, not 1.0, so each call starts
    // from the mesh's own vertices and does not add to the last result.
    smr->ApplyBlendShapes(p, n);
    EXPECT_EQ(p[2], mesh->Vertices()[2] + glm::vec3(1, 0.5f, 0));
    // The renderer only points at the mesh, which the local unique_ptr frees at the end of the
    // test, so the object has to go first.
    DestroyImmediate(smr->GetGameObject());
}

TEST(Mesh, ValidationNamesWhatDoesNotFit) {
    auto m = Mesh::CreateCube();
    EXPECT_EQ(m->Validate(), "");
    EXPECT_EQ(m->TriangleCount(), 12);
    EXPECT_EQ(m->GetBounds().extents, glm::vec3(0.5f));
    // Two indices make no whole triangle, and the setter refuses them at once. The faults below
    // are accepted by the setters and found only by Validate().
    EXPECT_THROW(m->SetTriangles({0, 1}), std::invalid_argument);
    struct Case {
        const char* what;
        std::function<void(Mesh&)> breakIt;
        const char* says;
    } cases[] = {
        {"index",
         [](Mesh& x) {
             // The cube has 24 vertices, so 23 is the last valid index and 24 the first one past
             // the end.
             x.SetTriangles({0, 1, 24});
         },
         "past the vertices"},
        {"normals", [](Mesh& x) { x.SetNormals({glm::vec3(0)}); }, "normal count"},
        {"uv", [](Mesh& x) { x.SetUV({glm::vec2(0)}); }, "UV count"},
        {"bones",
         [](Mesh& x) {
             // Every vertex follows bone 2 with full weight, but the cube has no bind poses.
             x.SetBoneWeights(std::vector<BoneWeight>(24, BoneWeight{{2, 0, 0, 0}, {1, 0, 0, 0}}));
         },
         "bind pose"},
    };
    // A fresh cube for each case, so that the message found can only come from that case's fault.
    for (auto& c : cases) {
        auto broken = Mesh::CreateCube();
        c.breakIt(*broken);
        EXPECT_NE(broken->Validate().find(c.says), std::string::npos) << c.what << ": " << broken->Validate();
    }
    // A zero weight's bone is never used, so it needs no bind pose.
    auto unused = Mesh::CreateCube();
    // The second slot names bone 9 with weight 0. Only bone 0 counts, and the single bind pose
    // covers it.
    unused->SetBoneWeights(std::vector<BoneWeight>(24, BoneWeight{{0, 9, 0, 0}, {1, 0, 0, 0}}));
    unused->SetBindPoses({glm::mat4(1.0f)});
    EXPECT_EQ(unused->Validate(), "");
}

TEST(PngCodec, RoundTripIsExactAndDeterministicAndRefusesJunk) {
    std::vector<std::uint8_t> rgba;
    // Red, green and alpha differ from pixel to pixel, so swapped rows or channels would show. The
    // first pixel is (0, 255, 7, 0): its colour must survive although its alpha is zero.
    for (int i = 0; i < 5 * 3; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i * 10), std::uint8_t(255 - i), 7, std::uint8_t(i * 17)});
    auto a = PngCodec::Encode(5, 3, 4, rgba);
    auto b = PngCodec::Encode(5, 3, 4, rgba);
    EXPECT_EQ(a, b);
    ASSERT_GT(a.size(), 8u);
    EXPECT_EQ(a[1], 'P');
    auto img = PngCodec::Decode(a);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 5);
    EXPECT_EQ(img->height, 3);
    EXPECT_EQ(img->channels, 4);
    EXPECT_EQ(img->pixels, rgba);

    Texture rgb(2, 1, TextureFormat::RGB8);
    rgb.SetPixel(1, 0, {1, 2, 3, 255});
    auto back = PngCodec::Decode(PngCodec::EncodeToPNG(rgb));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels, 3);
    // Three channels per pixel: the alpha of 255 is dropped, and the pixel that was not set reads
    // as black.
    EXPECT_EQ(back->pixels, (std::vector<std::uint8_t>{0, 0, 0, 1, 2, 3}));

    // 2 x 2 x 4 needs 16 bytes and the buffer holds 60. In the next call the empty buffer would
    // match the size, but a zero width is refused all the same.
    EXPECT_THROW(PngCodec::Encode(2, 2, 4, rgba), std::invalid_argument);
    EXPECT_THROW(PngCodec::Encode(0, 2, 4, {}), std::invalid_argument);
    std::string error;
    // Bad input to the decoder gives an empty result and a message, where the encoder throws.
    EXPECT_FALSE(PngCodec::Decode(std::vector<std::uint8_t>{1, 2, 3}, &error));
    EXPECT_FALSE(error.empty());
    // Half of the file still begins with the PNG signature, so the damage has to be noticed
    // further on.
    auto truncated = a;
    truncated.resize(a.size() / 2);
    EXPECT_FALSE(PngCodec::Decode(truncated, &error));
}

TEST(LayerMask, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    LayerMask::SetLayerName(10, "VRMDisplay");
    EXPECT_EQ(LayerMask::NameToLayer("VRMDisplay"), 10);
    EXPECT_EQ(LayerMask::LayerToName(10), "VRMDisplay");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name adds no bit, so the mask is 1 + 1024 = 1025.
    EXPECT_EQ(LayerMask::GetMask({"Default", "VRMDisplay", "Nope"}), (1 << 0) | (1 << 10));
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), std::out_of_range);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kEverything, 31));
    // Layers run from 0 to 31, so 32 is in no mask, not even the full one.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));
    EXPECT_FALSE(LayerMask::Contains(1 << 3, 2));
}
