/*
 * Checks the two AR occlusion switches against a simulated room. The plane switch changes the
 * shader of one material shared by the planes, so a single call alters those present and a plane
 * found later picks up the same state. The people switch turns the occlusion manager on and off.
 * The fixture installs the simulated provider, builds the AR objects and creates the two shaders
 * that the plane switcher finds by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/shooting/PeopleOcclusionSwitcher.h"
#include "app/shooting/PlaneOcclusionSwitcher.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/ar/AROcclusionManager.h"
#include "engine/ar/ARPlane.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSceneDescription.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSystem.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;

namespace {

// A floor and two tables seen at once, and a shelf that shows up later, on
// the simulated AR service.
constexpr const char* kRoom = R"({
  "checkingFrames": 1, "initializingFrames": 1,
  "camera": {"path": [{"frame": 0, "position": [0, 1.5, -2], "lookAt": [0, 0, 0]}]},
  "planes": [
    {"id": 1, "appearFrame": 0, "position": [0, 0, 0], "size": [4, 4]},
    {"id": 2, "appearFrame": 0, "position": [1, 0.7, 0], "size": [1, 1]},
    {"id": 3, "appearFrame": 0, "position": [-1, 0.7, 0], "size": [1, 1]},
    {"id": 4, "appearFrame": 30, "position": [0, 1.2, 1], "size": [1, 0.5]}
  ]
})";

class OcclusionSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider is installed before the AR components are created, so they start on the
        // simulated room.
        engine::ar::ARSystem::Current().SetProvider(
            std::make_unique<engine::ar::SimulatedARProvider>(engine::ar::ARSceneDescription::Parse(kRoom)));
        auto* origin = engine::GameObject::Create("AR Session Origin");
        planes = origin->AddComponent<engine::ar::ARPlaneManager>();
        auto* cameraObject = engine::GameObject::Create("AR Camera", origin->GetTransform());
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::ar::ARCameraManager>();
        occlusion = cameraObject->AddComponent<engine::ar::AROcclusionManager>();
        origin->AddComponent<engine::ar::ARSession>();
        // The shaders draw nothing of use. The tests only compare which of the two a material
        // holds, and their names must match the strings given to the switcher.
        occluding = engine::Shader::Create("Test/PlaneOcclusion", {}, {},
                                           engine::Shader::StandardVertexSource(), "void main() {}");
        nothing = engine::Shader::Create("Test/PlaneNothing", {}, {}, engine::Shader::StandardVertexSource(),
                                         "void main() {}");
    }
    // The AR system is shared beyond this fixture, so the simulated room is taken out again after
    // each test.
    void TearDown() override { engine::ar::ARSystem::Current().SetProvider(nullptr); }

    engine::testing::HeadlessApp app;
    engine::ar::ARPlaneManager* planes = nullptr;
    engine::ar::AROcclusionManager* occlusion = nullptr;
    engine::Shader* occluding = nullptr;
    engine::Shader* nothing = nullptr;
};

TEST_F(OcclusionSwitchTest, OneSwitchChangesEveryPlanePresentAndFuture) {
    // The fourth plane appears only at frame 30, so the first three are there on their own for a
    // while.
    ASSERT_TRUE(app.RunUntil([&] { return planes->TrackableCount() == 3; }, 60));
    auto* go = engine::GameObject::Create("PlaneOcclusion");
    // Kept inactive until the manager and both shader names are set, so the switcher does not
    // start up with empty fields.
    go->SetActive(false);
    auto* switcher = go->AddComponent<PlaneOcclusionSwitcher>();
    switcher->arPlaneManager = engine::Ref<engine::ar::ARPlaneManager>(planes);
    switcher->occlusionShader = "Test/PlaneOcclusion";
    switcher->nothingShader = "Test/PlaneNothing";
    go->SetActive(true);
    app.StepFrames(1);
    auto* material = switcher->GetPlaneMaterial();
    ASSERT_NE(material, nullptr);

    switcher->SwitchPlaneOcclusion(false);
    for (auto* plane : planes->Trackables()) {
        auto* renderer = plane->GetGameObject()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Identity matters here: every plane holds the switcher's own material, not a copy, which
        // is why one shader change reaches them all.
        EXPECT_EQ(renderer->SharedMaterial(), material);
        EXPECT_EQ(renderer->SharedMaterial()->GetShader(), nothing);
    }
    switcher->SwitchPlaneOcclusion(true);
    for (auto* plane : planes->Trackables())
        EXPECT_EQ(plane->GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetShader(),
                  occluding);

    // A plane found later draws with the same material.
    ASSERT_TRUE(app.RunUntil([&] { return planes->TrackableCount() == 4; }, 120));
    auto* late = planes->Trackables().back()->GetGameObject()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(late->SharedMaterial(), material);
    EXPECT_EQ(late->SharedMaterial()->GetShader(), occluding);

    // A shader that does not exist leaves the planes as they are.
    switcher->nothingShader = "Test/NoSuchShader";
    switcher->SwitchPlaneOcclusion(false);
    EXPECT_EQ(material->GetShader(), occluding);
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Warning, "Test/NoSuchShader"), 1);
}

TEST_F(OcclusionSwitchTest, ThePeopleSwitchEnablesAndDisablesTheOcclusionManager) {
    // The switcher is a plain object built around the manager, so no scene object or frame is
    // needed before its first use.
    PeopleOcclusionSwitcher switcher(occlusion);
    switcher.SwitchPeopleOcclusion(false);
    EXPECT_FALSE(occlusion->Enabled());
    switcher.SwitchPeopleOcclusion(true);
    EXPECT_TRUE(occlusion->Enabled());
    app.StepFrames(1);
    engine::DestroyImmediate(occlusion->GetGameObject());
    // The call only has to return without touching the destroyed manager. The test's own occlusion
    // pointer is no longer valid either, so nothing is read through it.
    switcher.SwitchPeopleOcclusion(false);  // its scene is gone: nothing to switch
}

}  // namespace
