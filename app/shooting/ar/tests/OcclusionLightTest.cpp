/*
 * Checks how the occlusion settings, the camera picture and the light estimate reach the materials
 * and the light of the AR view. The fixture opens an empty preference store and builds a room with
 * one plane, one person and a light that changes at frame 30. The settings take effect through two
 * preparation states, so a test writes a preference first and then runs the preparations. The
 * picture and light tests step frames, so that the simulated service can deliver its data, and
 * then read the effect, its materials or the light.
 */
#include <cstdint>
#include <vector>

#include "app/frame/CommonDataProvider.h"
#include "app/shooting/PlaneOcclusionSwitcher.h"
#include "app/shooting/ar/LightEstimationCustom.h"
#include "app/shooting/ar/PeopleOcclusionPostEffect.h"
#include "app/shooting/ar/tests/ARRigFixture.h"
#include "engine/ar/AROcclusionManager.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Texture.h"

using namespace mirova;

namespace {

// The person stands in the camera's line of sight, which passes z 1 at height 0.8, inside the
// body's 1.7 m. The second light entry gives a brightness only, so that one estimate can change
// without the others.
constexpr const char* kRoom = R"({
  "checkingFrames": 1, "initializingFrames": 1, "humanSegmentation": true,
  "camera": {"path": [{"frame": 0, "position": [0, 1.4, -1.5], "lookAt": [0, 0.8, 1]}]},
  "planes": [{"id": 1, "appearFrame": 0, "alignment": "HorizontalUp", "position": [0, 0, 0.5], "size": [4, 4]}],
  "people": [{"position": [0, 0, 1], "radius": 0.3, "height": 1.7}],
  "light": [
    {"frame": 0, "brightness": 0.5, "colorTemperature": 5200, "colorCorrection": [1, 0.9, 0.8, 1]},
    {"frame": 30, "brightness": 0.25}
  ],
  "cameraImage": {"width": 1920, "height": 1080, "color": [90, 80, 70, 255]}
})";

class OcclusionLightTest : public artest::ARTest {
protected:
    void SetUp() override {
        ARTest::SetUp();
        // Opened before the rig is made, in a directory of this test's own. No setting has been
        // written yet, so the first preparation shows the defaults.
        engine::Preferences::Open(dir / "prefs.sqlite");
        rig.Make(kRoom);
        occlusion = rig.components->GetAROcclusionManager();
        effect = rig.Child("ARCamera")->GetComponent<PeopleOcclusionPostEffect>();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        // The reverse of SetUp: the base takes its part down while the store is still open, and
        // the store closes last.
        ARTest::TearDown();
        engine::Preferences::Close();
    }
    void RunPreparations() {
        // A new machine for each call, so both preparation states are entered afresh and meet the
        // settings as they are now.
        auto* machine =
            Machine({{"states",
                      {{{"id", 1}, {"class", "PreparePeopleOcclusion"}, {"links", {{"nextState", 2}}}},
                       {{"id", 2}, {"class", "PreparePlaneOcclusion"}, {"links", {{"nextState", 3}}}},
                       {{"id", 3}, {"name", "Done"}, {"class", "Park"}}}}});
        ASSERT_TRUE(app.RunUntil([&] { return machine->CurrentStateName() == "Done"; }, 10));
        // The states being done is not enough: a few more frames let the textures and the shader
        // follow the settings.
        app.StepFrames(3);
    }

    // Destroyed with the fixture, after TearDown has closed the store that lies in it.
    engine::testing::TempDir dir;
    engine::ar::AROcclusionManager* occlusion = nullptr;
    PeopleOcclusionPostEffect* effect = nullptr;
};

TEST_F(OcclusionLightTest, TheSettingsSwitchTheOcclusionTexturesAndThePlaneShader) {
    struct Case {
        bool people, planes;
    };
    auto& visual = CommonDataProvider::Instance().PrefsDataProvider().VisualPreference();
    // One frame has to run before the material is asked for. The pointer is then kept for all
    // cases, because the switch changes the shader of this one material and not the material
    // itself.
    auto* planeMaterial = [&] {
        app.StepFrames(1);
        return rig.components->GetPlaneOcclusionSwitcher()->GetPlaneMaterial();
    }();
    ASSERT_NE(planeMaterial, nullptr);
    // Never written: both on.
    RunPreparations();
    EXPECT_NE(occlusion->HumanStencilTexture(), nullptr);
    EXPECT_NE(occlusion->HumanDepthTexture(), nullptr);
    EXPECT_EQ(planeMaterial->GetShader(), engine::Shader::Find("AR/PlaneOcclusion"));
    // The first case already differs from the default. The last one turns both on again, which the
    // stencil check after the loop needs.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "people " << c.people << ", planes " << c.planes);
        visual.HasHumanOcclusion().SetValue(c.people);
        visual.HasPlaneOcclusion().SetValue(c.planes);
        RunPreparations();
        EXPECT_EQ(occlusion->HumanStencilTexture() != nullptr, c.people);
        EXPECT_EQ(occlusion->HumanDepthTexture() != nullptr, c.people);
        EXPECT_EQ(planeMaterial->GetShader(),
                  engine::Shader::Find(c.planes ? "AR/PlaneOcclusion" : "AR/PlaneNothing"));
        // The effect depends on the people setting alone, whatever the planes are set to.
        EXPECT_EQ(effect->PeopleOcclusionSupported(), c.people);
    }
    // The person in front of the camera is in the stencil.
    const auto* stencil = occlusion->HumanStencilTexture();
    // The middle of the picture looks at the person, so the stencil is fully set there.
    EXPECT_EQ(stencil->GetPixel(stencil->Width() / 2, stencil->Height() / 2)[0], 255);
}

TEST_F(OcclusionLightTest, ThePostEffectGivesTheOcclusionMaterialThePictureAndFlags) {
    RunPreparations();
    ASSERT_TRUE(effect->PeopleOcclusionSupported());
    auto* feed = effect->CameraFeedTexture();
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->Width(), 1920);
    EXPECT_EQ(feed->Height(), 1080);
    EXPECT_EQ(effect->m_material->GetTexture("_CameraFeed"), feed);
    EXPECT_EQ(feed->GetPixel(0, 0)[0], 90);

    // A 1080 x 2340 frame over a 1920 x 1080 picture.
    EXPECT_EQ(effect->MaterialForFrame(1080, 2340), effect->m_material.Get());
    // 1920 / 2340 = 0.8205 is the part of the picture's height that is used. The rest, 0.1795, is
    // split evenly, which gives the offset of 0.0897 and keeps the picture centred.
    EXPECT_NEAR(effect->scale.y, 0.8205f, 1e-4f);
    EXPECT_NEAR(effect->offset.y, 0.0897f, 1e-4f);
    EXPECT_EQ(effect->m_material->GetTextureScale("_CameraFeed"), effect->scale);
    EXPECT_EQ(effect->m_material->GetTextureOffset("_CameraFeed"), effect->offset);
    EXPECT_EQ(effect->m_material->GetTexture("_OcclusionDepth"), occlusion->HumanDepthTexture());
    EXPECT_EQ(effect->m_material->GetTexture("_OcclusionStencil"), occlusion->HumanStencilTexture());
    // The picture is made once and written in place while its size stays.
    app.StepFrames(3);
    EXPECT_EQ(effect->CameraFeedTexture(), feed);

    // The simulated service measures its human textures in screen orientation: nothing is turned.
    auto* m = effect->m_material.Get();
    DeviceOrientationSource::SetOverride(DeviceOrientation::Portrait);
    effect->MaterialForFrame(1080, 2340);
    // The three flags are added up, so 0 says in one check that none of them is set.
    EXPECT_EQ(m->GetInt("_FlagFlipVert") + m->GetInt("_FlagFlipHor") + m->GetInt("_FlagRotate90"), 0);

    // A phone's service gives them in its camera sensor's orientation.
    occlusion->humanTexturesInSensorOrientation = true;
    struct Case {
        DeviceOrientation orientation;
        int vert, hor, rotate;
    };
    // The order of the rows matters. PortraitUpsideDown is expected to show the flags of the row
    // before it, while FaceUp follows LandscapeRight and must clear its flags, not keep them.
    for (const Case c :
         {Case{DeviceOrientation::Portrait, 1, 1, 1}, Case{DeviceOrientation::LandscapeLeft, 1, 0, 0},
          Case{DeviceOrientation::PortraitUpsideDown, 1, 0, 0},  // keeps landscape left
          Case{DeviceOrientation::LandscapeRight, 0, 1, 0}, Case{DeviceOrientation::FaceUp, 0, 0, 0},
          Case{DeviceOrientation::FaceDown, 0, 0, 0}, Case{DeviceOrientation::Unknown, 0, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        DeviceOrientationSource::SetOverride(c.orientation);
        // Asked for again under each orientation before the flags are read, as a drawn frame would
        // do.
        effect->MaterialForFrame(1080, 2340);
        EXPECT_EQ(m->GetInt("_FlagFlipVert"), c.vert);
        EXPECT_EQ(m->GetInt("_FlagFlipHor"), c.hor);
        EXPECT_EQ(m->GetInt("_FlagRotate90"), c.rotate);
    }
}

TEST_F(OcclusionLightTest, ThePictureIsMirroredByOrientation) {
    RunPreparations();
    // Two rows, two columns: red green / blue white.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    rig.provider->SetCameraImage(engine::ar::ARCpuImage(2, 2, px));
    app.StepFrames(1);
    // Taken after the frame with the new image: the size drops from 1920 x 1080 to 2 x 2, and a
    // texture is kept only while its size stays.
    auto* feed = effect->CameraFeedTexture();
    ASSERT_EQ(feed->Width(), 2);
    // Portrait: across the x axis (rows swapped).
    EXPECT_EQ(feed->GetPixel(0, 0)[2], 255);  // blue on top
    // Swapping the rows gives blue white / red green, so blue is at the top left and green at the
    // bottom right.
    EXPECT_EQ(feed->GetPixel(1, 1)[1], 255);  // green at the bottom right
    DeviceOrientationSource::SetOverride(DeviceOrientation::LandscapeRight);
    app.StepFrames(1);
    // Landscape right: across the y axis (columns swapped).
    EXPECT_EQ(feed->GetPixel(0, 0)[1], 255);  // green at the top left
    // White has a full green channel as well, so only the empty red channel proves that this pixel
    // is green. Swapping the columns gives green red / white blue.
    EXPECT_EQ(feed->GetPixel(0, 0)[0], 0);
    EXPECT_EQ(feed->GetPixel(1, 1)[2], 255);  // blue at the bottom right
}

TEST_F(OcclusionLightTest, WithoutPeopleTheFrameGoesThroughThePlainMaterialWhichStillDarkens) {
    // Written before the preparations, which pass the setting on to the effect.
    CommonDataProvider::Instance().PrefsDataProvider().VisualPreference().HasHumanOcclusion().SetValue(false);
    RunPreparations();
    EXPECT_FALSE(effect->PeopleOcclusionSupported());
    EXPECT_EQ(effect->MaterialForFrame(1080, 2340), effect->normalMaterial.Get());
    // The colour goes into both materials, so the darkness stays whichever of them draws the next
    // frame.
    effect->SetMultiplyColor(glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(effect->normalMaterial->GetColor("_MultiplyColor"), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(effect->m_material->GetColor("_MultiplyColor"), glm::vec4(0, 0, 0, 0.5f));
}

TEST_F(OcclusionLightTest, TheCharactersLightFollowsTheEstimate) {
    auto* estimation = rig.components->GetLightEstimationCustom();
    ASSERT_NE(estimation, nullptr);
    auto* lightObject = engine::GameObject::Create("CharacterLight");
    auto* light = lightObject->AddComponent<engine::Light>();
    // No estimate of this room leads to 7 (they give 1.0 and 0.6), so any write to the intensity
    // would show.
    light->SetIntensity(7.0f);
    // Without a light the estimates pass by.
    app.StepFrames(5);
    // The estimate is not even stored while there is no light, although the service has been
    // sending it.
    EXPECT_FALSE(estimation->brightness.has_value());

    estimation->SetLight(light);
    app.StepFrames(2);
    EXPECT_FLOAT_EQ(*estimation->brightness, 0.5f);
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);  // the curve at 0.5
    EXPECT_FLOAT_EQ(light->ColorTemperature(), 5200.0f);
    EXPECT_EQ(light->Color(), glm::vec4(1, 0.9f, 0.8f, 1));

    // Brightness alone changes the intensity and nothing else.
    ASSERT_TRUE(app.RunUntil([&] { return estimation->brightness == 0.25f; }, 60));
    // The curve is not a plain doubling: 0.5 gives 1.0, but 0.25 gives 0.6 and not 0.5.
    EXPECT_FLOAT_EQ(light->Intensity(), 0.6f);
    EXPECT_FLOAT_EQ(light->ColorTemperature(), 5200.0f);
    EXPECT_EQ(light->Color(), glm::vec4(1, 0.9f, 0.8f, 1));
    // The stored estimate keeps its last value as well when an update brings no colour
    // temperature.
    EXPECT_FLOAT_EQ(*estimation->colorTemperature, 5200.0f);

    // Disabled, it stops following; another camera manager takes over the subscription.
    estimation->SetEnabled(false);
    // Set back to 7 after the switch-off, so that a light still being followed would return to 0.6
    // and be noticed.
    light->SetIntensity(7.0f);
    app.StepFrames(2);
    EXPECT_FLOAT_EQ(light->Intensity(), 7.0f);
    estimation->SetEnabled(true);
    // Enabled again but with no camera manager to listen to, so the intensity stays at 7.
    estimation->SetCameraManager(nullptr);
    app.StepFrames(2);
    EXPECT_FLOAT_EQ(light->Intensity(), 7.0f);
}

}  // namespace
