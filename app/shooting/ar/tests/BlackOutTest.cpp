/*
 * Checks that the AR view darkens, warns and refuses capture when the camera points too far up or
 * comes too near the character. The fixture takes the camera away from the simulated tracking and
 * sets a plain object in the character's place, so a test decides the geometry itself. Each result
 * goes two ways: the capture answer changes in the next frame, while the fader moves the warning
 * and the darkness over several. Tests of the view therefore place the camera first, step frames
 * and only then read; the two checks are also called directly, without frames.
 */
#include <cmath>
#include <memory>

#include "app/shooting/ar/ARBlackOut.h"
#include "app/shooting/ar/CameraBlackOut.h"
#include "app/shooting/ar/CheckAngleForTransform.h"
#include "app/shooting/ar/CheckDistance.h"
#include "app/shooting/ar/FadeUiController.h"
#include "app/shooting/ar/PeopleOcclusionPostEffect.h"
#include "app/shooting/ar/tests/ARRigFixture.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace mirova;

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

class BlackOutTest : public artest::ARTest {
protected:
    void SetUp() override {
        ARTest::SetUp();
        rig.Make(R"({"checkingFrames": 1, "initializingFrames": 1})");
        view = rig.components->GetARBlackOut();
        ASSERT_NE(view, nullptr);
        auto* cameraObject = rig.Child("ARCamera");
        // Otherwise the simulated tracking would move the camera and undo what Place has set.
        cameraObject->GetComponent<engine::ar::ARCameraManager>()->drivePose = false;
        camera = cameraObject->GetTransform();
        effect = cameraObject->GetComponent<PeopleOcclusionPostEffect>();
        character = engine::GameObject::Create("Character");
        character->GetTransform()->SetPosition(glm::vec3(0, 0.4f, 1.0f));
        view->SetCharacterVrm(nullptr);  // the angle check only
        // Built by hand because no character model is given above. It uses the view's own limit,
        // so the view judges nearness as it is configured.
        view->checkDistance =
            std::make_unique<CheckDistance>(character->GetTransform(), camera, view->limitRange);
        // Two metres from the character across the floor and 20 degrees down, which breaks neither
        // rule. The 12 frames let the session start and any fade end, so each test begins with a
        // clear view.
        Place(glm::vec3(0, 1.4f, -1.0f), -20.0f);
        app.StepFrames(12);
    }
    // The camera at `position`, looking along +z pitched `up` degrees above the horizon.
    void Place(const glm::vec3& position, float up) {
        camera->SetPosition(position);
        // The target lies 1 m ahead and tan(up) higher: 30.5 degrees gives about 0.589 m, and a
        // negative angle puts it below the horizon. The angle must stay short of 90 degrees, where
        // the tangent has no value.
        camera->LookAt(position + glm::vec3(0, std::tan(up * kDegrees), 1));
    }
    std::string Warning() const { return view->warningText->GetText(); }
    // The opacity of the warning, 0 when clear. A finished fade stops at 0.998 and not at 1, so
    // the tests compare with that.
    float Shown() const { return view->warningTextGroup->Alpha(); }

    ARBlackOut* view = nullptr;
    engine::Transform* camera = nullptr;
    PeopleOcclusionPostEffect* effect = nullptr;
    engine::GameObject* character = nullptr;
};

TEST_F(BlackOutTest, TheAngleCheckFiresAboveThirtyDegrees) {
    struct Case {
        float pitch;
        bool forbidden;
    };
    CheckAngleForTransform check(camera, 30.0f);
    // 29.5 and 30.5 stand on either side of the limit. The order matters at the end: 89 comes
    // last, and it is the angle expected to be kept after the look straight down.
    for (const Case c : {Case{29.5f, false}, Case{30.5f, true}, Case{0.0f, false}, Case{89.0f, true}}) {
        Place(glm::vec3(0, 1.4f, -1), c.pitch);
        EXPECT_EQ(check.Check(), c.forbidden) << c.pitch;
        EXPECT_NEAR(check.angle, c.pitch, 0.01f);
    }
    // Straight down: false, and the last angle is kept.
    camera->LookAt(camera->Position() + glm::vec3(0, -1, 0.0001f));
    EXPECT_FALSE(check.Check());
    EXPECT_NEAR(check.angle, 89.0f, 0.01f);
}

TEST_F(BlackOutTest, TheDistanceCheckMeasuresAcrossTheFloor) {
    struct Case {
        float dx;
        bool forbidden;
    };
    // The camera has the character's z, so the distance across the floor is just dx. At exactly
    // 0.30 the view is allowed: the limit itself is not too near.
    for (const Case c : {Case{0.29f, true}, Case{0.30f, false}, Case{0.5f, false}}) {
        // 1 m higher than the character: heights do not count.
        Place(glm::vec3(c.dx, 1.4f, 1.0f), -40.0f);
        CheckDistance check(character->GetTransform(), camera, 0.3f);
        EXPECT_EQ(check.Check(), c.forbidden) << c.dx;
        EXPECT_NEAR(check.distance, c.dx, 1e-5f);
    }
    // At 0.1 m a visible character would be too near, so the false below can only come from hiding
    // it.
    Place(glm::vec3(0.1f, 1.4f, 1.0f), -40.0f);
    CheckDistance check(character->GetTransform(), camera, 0.3f);
    character->SetActive(false);  // a hidden character cannot be too near
    EXPECT_FALSE(check.Check());
}

TEST_F(BlackOutTest, AForbiddenViewFadesInItsWarningAndRefusesCaptureAtOnce) {
    ASSERT_FALSE(view->IsCaptureDisallowed());
    EXPECT_FLOAT_EQ(Shown(), 0.0f);

    Place(glm::vec3(0, 1.4f, -1), 30.5f);
    app.StepFrames(1);
    EXPECT_TRUE(view->IsCaptureDisallowed());  // at once
    EXPECT_EQ(Warning(), "カメラが上向きすぎます\nカメラをもうすこし下に向けてください");
    // One frame into the fade the warning is neither clear nor full, although capture is already
    // refused.
    EXPECT_GT(Shown(), 0.0f);
    EXPECT_LT(Shown(), 0.9f);
    // The grab finds the view by what it asks of it.
    auto* asked = engine::GameObject::FindObjectOfType<IBlackOutUi>();
    ASSERT_EQ(asked, static_cast<IBlackOutUi*>(view));
    EXPECT_TRUE(asked->IsCaptureDisallowed());
    app.StepFrames(7);  // about 0.1 s
    EXPECT_FLOAT_EQ(Shown(), 0.998f);
    // The post effect darkens the picture; the overlay image stays clear.
    EXPECT_EQ(effect->normalMaterial->GetColor("_MultiplyColor"), glm::vec4(0, 0, 0, 0.998f));
    EXPECT_EQ(view->fadeImage->GetColor().a, 0.0f);

    // Too near too, while pointing up: only the angle's warning.
    Place(glm::vec3(0, 1.4f, 0.9f), 45.0f);
    // The camera is 0.1 m from the character across the floor (z 0.9 against 1.0) and also points
    // 45 degrees up, so both rules are broken.
    app.StepFrames(1);
    EXPECT_EQ(Warning(), "カメラが上向きすぎます\nカメラをもうすこし下に向けてください");
    // Level again, still too near: the distance's warning.
    Place(glm::vec3(0, 1.4f, 0.9f), -30.0f);
    app.StepFrames(1);
    EXPECT_TRUE(view->IsCaptureDisallowed());
    EXPECT_EQ(Warning(), "モデルに近づき過ぎています\n後ろにさがってください");

    // Stepping back: capture allowed at once, the overlay fades out in about 0.1 s.
    Place(glm::vec3(0, 1.4f, -1), -20.0f);
    app.StepFrames(1);
    EXPECT_FALSE(view->IsCaptureDisallowed());
    // The answer and the overlay part here: capture is allowed again while the warning is still
    // fading.
    EXPECT_GT(Shown(), 0.0f);
    app.StepFrames(7);
    EXPECT_FLOAT_EQ(Shown(), 0.0f);
}

TEST_F(BlackOutTest, WithoutThePostEffectTheOverlayImageDarkens) {
    // With the effect off, the darkness has to come from the image: its alpha reaches the same
    // 0.998 that otherwise goes into _MultiplyColor.
    effect->SetEnabled(false);
    Place(glm::vec3(0, 1.4f, -1), 40.0f);
    app.StepFrames(10);
    EXPECT_FLOAT_EQ(view->fadeImage->GetColor().a, 0.998f);
    EXPECT_FLOAT_EQ(view->fadeImage->GetColor().r, 0.0f);
}

TEST_F(BlackOutTest, SwitchedOffItFadesOutAndKeepsItsLastAnswer) {
    Place(glm::vec3(0, 1.4f, -1), 40.0f);
    app.StepFrames(10);
    ASSERT_TRUE(view->IsCaptureDisallowed());
    view->SetActive(false);
    // An allowed view, but nothing checks it while the component is off. The old refusal stands
    // until the first frame after it is switched on again.
    Place(glm::vec3(0, 1.4f, -1), -20.0f);
    app.StepFrames(10);
    EXPECT_FLOAT_EQ(Shown(), 0.0f);
    EXPECT_TRUE(view->IsCaptureDisallowed());
    view->SetActive(true);
    app.StepFrames(1);
    EXPECT_FALSE(view->IsCaptureDisallowed());
}

TEST_F(BlackOutTest, AFadeThatTurnsHalfWayStartsFromWhereItWas) {
    auto* fader = view->fadeUiController.Get();
    ASSERT_NE(fader, nullptr);
    Place(glm::vec3(0, 1.4f, -1), 40.0f);
    // Two frames are too few to finish a fade of about 0.1 s, so the turn comes in the middle of
    // it.
    app.StepFrames(2);
    const float halfWay = fader->alpha;
    ASSERT_GT(halfWay, 0.0f);
    ASSERT_LT(halfWay, 0.998f);
    Place(glm::vec3(0, 1.4f, -1), -20.0f);
    app.StepFrames(1);
    // Turned back from where it stood, not from full black nor from clear.
    const float turned = fader->alpha;
    EXPECT_GT(turned, 0.0f);
    EXPECT_LT(turned, 0.998f);
    app.StepFrames(1);
    EXPECT_LT(fader->alpha, turned);
    EXPECT_GT(fader->alpha, 0.0f);
    // Asking again for the level under way changes nothing.
    const float now = fader->alpha;
    fader->InactiveFade();
    EXPECT_FLOAT_EQ(fader->alpha, now);
}

TEST_F(BlackOutTest, TheCameraViewSwitchesItselfOffForAModelWithoutLimits) {
    auto* go = engine::GameObject::Create("CameraBlackOut");
    // Kept inactive while the parts are added and linked, so the view first wakes with its fader
    // in place.
    go->SetActive(false);
    auto* fader = go->AddComponent<FadeUiController>();
    auto* cameraView = go->AddComponent<CameraBlackOut>();
    cameraView->fadeUiController = engine::Ref<FadeUiController>(fader);
    go->SetActive(true);
    // Set on purpose: without it the last check would pass even if nothing cleared the answer.
    cameraView->SetCaptureDisallowed(true);  // left from an earlier character
    cameraView->SetCharacterVrm(nullptr);
    EXPECT_FALSE(cameraView->Enabled());
    EXPECT_FALSE(cameraView->IsCaptureDisallowed());
}

}  // namespace
