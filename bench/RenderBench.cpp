// Frames per second of a phone-sized frame (1080 x 1920) in the headless
// context: a 30,000-triangle skinned toon mesh with an outline and a moving
// skeleton, with and without a full UI canvas over it.
#include <benchmark/benchmark.h>

#include <cmath>

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// kRings counts the bands between circles of vertices, so the tube has 101 circles of 150
// vertices, 15,150 in all.
constexpr int kRings = 100, kSegments = 150, kBones = 20;  // 100 x 150 x 2 = 30,000 triangles
constexpr float kHeight = 1.6f, kRadius = 0.25f;

// A tube standing on the origin, each ring following the two nearest of a
// chain of bones up its axis, with one blend shape that swells it.
std::unique_ptr<Mesh> MakeTube() {
    std::vector<glm::vec3> v, swell;
    std::vector<BoneWeight> w;
    std::vector<std::uint32_t> idx;
    for (int r = 0; r <= kRings; ++r) {
        // t runs from 0 at the floor to 1 at the top, and b is the same height measured in bones.
        // At t = 0.5, b is 9.5, so the ring follows bones 9 and 10 by half each.
        float t = static_cast<float>(r) / kRings, y = t * kHeight;
        float b = t * (kBones - 1);
        // On the top ring b is 19, and without the limit b0 + 1 would name bone 20, which does not
        // exist. With b0 held at 18, f becomes 1 and the last bone gets the full weight.
        int b0 = std::min(static_cast<int>(b), kBones - 2);
        float f = b - static_cast<float>(b0);
        for (int s = 0; s < kSegments; ++s) {
            float a = 6.2831853f * static_cast<float>(s) / kSegments;
            glm::vec3 dir(std::cos(a), 0, std::sin(a));
            v.push_back(dir * kRadius + glm::vec3(0, y, 0));
            // An offset from the vertex, not a position. There has to be one per vertex, in the
            // same order as v.
            swell.push_back(dir * 0.05f);
            w.push_back({{b0, b0 + 1, 0, 0}, {1 - f, f, 0, 0}});
        }
    }
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            auto a = static_cast<std::uint32_t>(r * kSegments + s);
            // The modulo closes the tube by joining the last segment to the first. For r = 0 and s
            // = 149, a is 149 and b is 0, which gives the triangles 149, 299, 150 and 149, 150, 0.
            auto b = static_cast<std::uint32_t>(r * kSegments + (s + 1) % kSegments);
            idx.insert(idx.end(), {a, a + kSegments, b + kSegments, a, b + kSegments, b});
        }
    }
    std::vector<glm::mat4> bind;
    for (int i = 0; i < kBones; ++i) {
        float y = kHeight * static_cast<float>(i) / (kBones - 1);
        // The inverse of the bone's rest position. These heights must match the chain built in
        // Scene, where each bone sits kHeight / 19 above its parent; otherwise the tube would be
        // distorted even at rest.
        bind.push_back(glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, y, 0))));
    }
    auto m = std::make_unique<Mesh>();
    m->SetVertices(std::move(v));
    m->SetTriangles(std::move(idx));
    // Normals are worked out from the vertices and triangles, so both must be set before this
    // call.
    m->RecalculateNormals();
    m->SetBoneWeights(std::move(w));
    m->SetBindPoses(std::move(bind));
    m->AddBlendShape("Swell", std::move(swell));
    return m;
}

// The app with the camera, light, skinned tube and optional UI that one benchmark run draws. app
// is declared first and so is destroyed last; bones and renderer are plain pointers that this
// struct does not free.
struct Scene {
    engine::testing::HeadlessApp app;
    std::vector<Transform*> bones;
    SkinnedMeshRenderer* renderer = nullptr;

    explicit Scene(bool ui) {
        render::DisplayOptions options;
        options.headless = true;
        options.width = 1080;
        options.height = 1920;
        app.App().GetService<render::RenderSystem>().Init(options);

        auto* cam = GameObject::Create("Camera");
        // 0.8 is half the tube's height, so the camera sits level with its middle.
        cam->GetTransform()->SetPosition({0, 0.8f, -2.2f});
        cam->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
        GameObject::Create("Light")->GetTransform()->SetEulerAngles({40, -30, 0});
        GameObject::Find("Light")->AddComponent<Light>();

        Transform* parent = nullptr;
        // Each bone is the child of the one before, so rotations add up along the chain and the
        // top moves furthest. The first has no parent and stands on the origin.
        for (int i = 0; i < kBones; ++i) {
            auto* b = GameObject::Create("Bone" + std::to_string(i), parent);
            b->GetTransform()->SetLocalPosition({0, i == 0 ? 0.0f : kHeight / (kBones - 1), 0});
            bones.push_back(b->GetTransform());
            parent = b->GetTransform();
        }
        auto* go = GameObject::Create("Body");
        renderer = go->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(static_cast<Mesh*>(World::Current().AdoptAsset(MakeTube())));
        // The order must match the bind poses and the bone indices in the weights, both of which
        // count from the floor up.
        renderer->SetBones(bones);
        auto mat = std::make_unique<Material>(Shader::Find("Toon"));
        mat->SetColor("_Color", {0.9f, 0.7f, 0.6f, 1});
        mat->SetFloat("_Outline_Width", 0.3f);
        renderer->SetSharedMaterial(static_cast<Material*>(World::Current().AdoptAsset(std::move(mat))));
        if (ui) MakeCanvas();
    }

    // A screen's worth of UI: a full-screen backdrop, a grid of 48 tiles and
    // 12 labels of Japanese text.
    void MakeCanvas() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // Makes a child of the canvas with a fixed size. Anchors and pivot are all (0, 0), so pos
        // is the distance between that corner of the canvas and the same corner of the box.
        // Returns the object so that an Image or Text can be added to it.
        auto box = [&](const std::string& name, glm::vec2 pos, glm::vec2 size) {
            auto* rt = GameObject::Create(name, canvas->GetTransform())->AddComponent<RectTransform>();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
            return rt->GetGameObject();
        };
        box("Backdrop", {0, 0}, {1080, 1920})->AddComponent<Image>()->SetColor({0, 0, 0, 0.1f});
        for (int i = 0; i < 48; ++i) {
            // Six tiles to a row: tile 13 is in column 1 of row 2, at (195, 400). The last column
            // ends at 1055, inside the 1080 width.
            auto* img = box("Tile" + std::to_string(i), {20.0f + (i % 6) * 175.0f, 100.0f + (i / 6) * 150.0f},
                            {160, 130})
                            ->AddComponent<Image>();
            img->SetColor({0.2f + 0.01f * i, 0.5f, 0.8f, 0.6f});
        }
        for (int i = 0; i < 12; ++i) {
            // The labels run from 1150 to 1870, so the first ones lie over the bottom or top edge
            // row of tiles that spans 1150 to 1280.
            auto* t =
                box("Label" + std::to_string(i), {40, 1150.0f + i * 60.0f}, {1000, 60})->AddComponent<Text>();
            t->SetText("キャラクターの撮影モード　ポーズ・モーション・表情 " + std::to_string(i));
            t->SetFontSize(32);
        }
    }

    // Poses the scene from n alone, so each run goes through the same motion. Every bone swings up
    // to 4 degrees either way, shifted by its index so the tube bends in a wave, and the blend
    // shape weight moves between 0 and 100.
    void Frame(int n) {
        for (size_t i = 0; i < bones.size(); ++i)
            bones[i]->SetLocalEulerAngles(
                {0, 0, 4.0f * std::sin(0.1f * static_cast<float>(n) + static_cast<float>(i))});
        renderer->SetBlendShapeWeight(0, 50.0f + 50.0f * std::sin(0.05f * static_cast<float>(n)));
        app.StepFrames(1);
        glFinish();  // count the GPU's work, not just its queueing
    }
};

void RunFrames(benchmark::State& state, bool ui) {
    Scene scene(ui);
    scene.Frame(0);  // uploads and shader builds happen once, before timing
    int n = 1;
    for (auto _ : state) scene.Frame(n++);
    // These figures describe the last frame drawn, not a sum over the run. They are read while
    // scene is still alive, since its app holds the render system.
    auto& stats = render::RenderSystem::Current().LastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["drawCalls"] = stats.drawCalls;
}

void BM_SkinnedMeshFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_SkinnedMeshWithUiFrame(benchmark::State& state) {
    RunFrames(state, true);
}

}  // namespace

// Wall-clock time is used so that the fps counter includes the wait in glFinish, which CPU time
// could miss.
BENCHMARK(BM_SkinnedMeshFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkinnedMeshWithUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
