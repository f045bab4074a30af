/*
 * Checks where the home character is placed in front of the display camera and how the mover
 * glides it between two places. SetUp builds the canvas, the camera and the character root; the
 * tests then load characters through the display and read the positions back from the mover and
 * the root's transform. Expected places are worked out from the canvas markers instead of being
 * written as constants, so they follow the template's layout.
 */
#include "app/characters/tests/CharacterFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "app/characters/CharacterVrm.h"
#include "app/characters/IVrmMover.h"
#include "app/frame/CommonDataProvider.h"
#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/display/HomeCharacterVrmDisplay.h"
#include "app/home/display/RegisterHomeDisplayComponents.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/RegisterHomeViewsComponents.h"
#include "app/ui/MainCamera.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/help/RegisterHelpComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/uinav/UiNavigationData.h"

using namespace mirova;
using characters_test::CharacterFixture;

namespace {

// Implements IVrmMover with an empty reset, so a call to it leaves the root where the camera mover
// put it.
class Mover : public engine::Component, public IVrmMover {
public:
    void ResetPosition() override {}
};

// The home viewport on the root it shares with the camera mover, the home
// canvas's markers from the app's template, and the home display camera facing
// the canvas plane. Characters are the real sample models served on loopback.
class HomeCharacterDisplayTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        RegisterAppUiComponents();
        RegisterThumbnailComponents();
        RegisterSelectComponents();
        RegisterHelpComponents();
        RegisterHomeViewsComponents();
        RegisterHomeDisplayComponents();
        // The size is fixed before the canvas is created, because marker positions are later
        // compared with screen points in pixels.
        engine::Screen::SetSize(1080, 1920);
        auto* tmpl = engine::Resources::Load<engine::Template>("Home/Views/HomeCanvas");
        ASSERT_NE(tmpl, nullptr);
        engine::Instantiate(*tmpl);
        canvas = HomeCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);

        auto* camObject = engine::GameObject::Create("HomeDisplayCamera");
        camObject->GetTransform()->SetPosition({0, 1.2f, 8.0f});
        // Half a turn about Y points the camera from z = 8 back towards the canvas. With the
        // identity rotation it looks away, which the first test relies on.
        camObject->GetTransform()->SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        camera = camObject->AddComponent<engine::Camera>();

        auto* rootTemplate = engine::Resources::Load<engine::Template>("Home/Views/HomeCharacterRoot");
        ASSERT_NE(rootTemplate, nullptr);
        rootObject = engine::Instantiate(*rootTemplate);
        rootObject->AddComponent<Mover>();
        // The camera mover and the display come with the template; only Mover is added by hand.
        mover = rootObject->GetComponent<HomeCharacterVrmCameraMover>();
        display = rootObject->GetComponent<HomeCharacterVrmDisplay>();
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(display->GetCameraMover(), mover);
        mover->camera = engine::Ref<engine::Camera>(camera);
        app->StepFrames(1);
        // Lays the canvas out, so that the markers have their places before a test reads them.
        engine::Canvas::ForceUpdateCanvases();
    }
    // Loading finishes some time after the request, so this waits until the display holds a
    // character other than the one before. A timeout fails the test without stopping it, and
    // whatever the display holds then, possibly null, is returned.
    CharacterVrm* Load(std::shared_ptr<Character> who) {
        auto* before = display->GetCharacterVrm();
        display->MakeCharacterVrmByDisplayCharacterVrm(Owned(std::move(who)), nullptr);
        EXPECT_TRUE(
            RunUntil([&] { return display->GetCharacterVrm() && display->GetCharacterVrm() != before; }));
        return display->GetCharacterVrm();
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    // Not owned: these are found or created in SetUp, and the fixture never deletes them.
    HomeCanvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* rootObject = nullptr;
    HomeCharacterVrmCameraMover* mover = nullptr;
    HomeCharacterVrmDisplay* display = nullptr;
};

TEST_F(HomeCharacterDisplayTest, AMarkerMapsToThePointTheMovedCameraSeesAtItsScreenPlace) {
    auto* marker = canvas->GetCharacterHeadPosition();
    const glm::vec3 markerWorld = marker->Position();
    const glm::vec3 hit = mover->GetWorldPositionFromRectPosition(*marker, 2.5f);
    // The camera is back where it was.
    ExpectNear(camera->GetTransform()->Position(), {0, 1.2f, 8.0f});
    // On the marker's plane, where the camera at depth 2.5 sees the marker's screen point.
    EXPECT_NEAR(hit.z, markerWorld.z, 1e-3f);
    // Repeats by hand the move that the mover makes and undoes internally: x and y stay, z becomes
    // the given depth of 2.5. Seen from there, the point found must fall within half a pixel of
    // the marker.
    camera->GetTransform()->SetPosition({0, 1.2f, 2.5f});
    const glm::vec3 seen = camera->WorldToScreenPoint(hit);
    camera->GetTransform()->SetPosition({0, 1.2f, 8.0f});
    EXPECT_NEAR(seen.x, markerWorld.x, 0.5f);
    EXPECT_NEAR(seen.y, markerWorld.y, 0.5f);

    // A camera facing away from the canvas sees no point of it.
    camera->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity and undoes the
    // half turn from SetUp. The zero vector is the mover's answer when there is no point.
    ExpectNear(mover->GetWorldPositionFromRectPosition(*marker, 2.5f), glm::vec3(0));
}

// A scene that leaves the mover's camera empty gets the app's main camera; with neither there is
// no point to find.
TEST_F(HomeCharacterDisplayTest, WithoutItsOwnCameraTheMoverUsesTheMainCamera) {
    auto* marker = canvas->GetCharacterHeadPosition();
    const glm::vec3 withOwn = mover->GetWorldPositionFromRectPosition(*marker, 2.5f);
    // Zero also means that no point was found, so a zero here would make the comparison at the end
    // of the test prove nothing.
    ASSERT_NE(withOwn, glm::vec3(0));
    mover->camera = engine::Ref<engine::Camera>();
    ExpectNear(mover->GetWorldPositionFromRectPosition(*marker, 2.5f), glm::vec3(0));

    auto* main = camera->GetGameObject()->AddComponent<mirova::MainCamera>();
    // The main camera wraps the same engine camera, so the result must equal the earlier one and
    // not merely differ from zero.
    main->camera = engine::Ref<engine::Camera>(camera);
    mirova::CommonDataProvider::Instance().MainCamera = engine::Ref<mirova::MainCamera>(main);
    EXPECT_EQ(mover->GetMoverCamera(), camera);
    ExpectNear(mover->GetWorldPositionFromRectPosition(*marker, 2.5f), withOwn);
}

TEST_F(HomeCharacterDisplayTest, TheFirstCharacterGoesToTheDefaultPlaceAndLaterOnesToTheCharacterView) {
    EXPECT_FALSE(display->GetCamera()->GetGameObject()->ActiveSelf());  // hidden when it starts
    EXPECT_FALSE(display->HasVrmMover());                               // no touches on the home character
    // Keeps every value in order, so that the number of completions is checked along with their
    // results.
    std::vector<bool> loaded;
    display->OnLoadCompleted().Subscribe([&](const bool& v) { loaded.push_back(v); });

    auto* first = Load(Female());
    ASSERT_NE(first, nullptr);
    // The display sits on the root object, so moving the root carries the model along.
    EXPECT_EQ(first->GetTransform()->Parent(), display->GetTransform());
    ASSERT_TRUE(mover->IsInitialized());
    const glm::vec3 head = mover->GetWorldPositionFromRectPosition(*canvas->GetCharacterHeadPosition(), 2.5f);
    const glm::vec3 view =
        mover->GetWorldPositionFromRectPosition(*canvas->GetCharacterVrmScalePosition(), 5.0f);
    // The root moves opposite to the marker's point, and z is the depth itself. A point at (0.2,
    // 1.1) would give the default place (-0.2, -1.1, 2.5).
    ExpectNear(mover->GetDefaultPosition(), {-head.x, -head.y, 2.5f});
    ExpectNear(mover->GetCameraViewPosition(), {-view.x, -view.y, 5.0f});
    ExpectNear(rootObject->GetTransform()->Position(), mover->GetDefaultPosition());
    EXPECT_EQ(loaded, std::vector<bool>{true});

    // A costume change while the scene lives: the character-view place, the places not worked out again.
    const glm::vec3 keptDefault = mover->GetDefaultPosition();
    // Moving the marker would change a fresh calculation, so an unchanged default place shows that
    // the first result was kept.
    canvas->GetCharacterHeadPosition()->SetAnchoredPosition({300, 0});
    auto* second = Load(Male());
    ASSERT_NE(second, nullptr);
    // The full view place, with no head height taken off, unlike the glide in the next test.
    ExpectNear(rootObject->GetTransform()->Position(), mover->GetCameraViewPosition());
    ExpectNear(mover->GetDefaultPosition(), keptDefault);
    EXPECT_EQ(loaded, (std::vector<bool>{true, true}));
}

TEST_F(HomeCharacterDisplayTest, MovesGlideToTheDefaultPlaceAndToTheCharacterViewLessTheHeadHeight) {
    auto* character = Load(Female());
    ASSERT_NE(character, nullptr);
    CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(display);
    // The glide ends at the view place less this foot-to-head vector. With a head 1.5 above the
    // feet, the target's y is 1.5 lower than the stored place.
    const glm::vec3 lift = character->GetHeadPositionObject()->GetTransform()->Position() -
                           character->GetFootPositionObject()->GetTransform()->Position();
    ASSERT_GT(lift.y, 0.5f);  // a standing model: the head well above the feet

    mover->MoveToCharacterViewPosition();
    // After 30 frames the root must have left its start without having reached the target; the 40
    // that follow, 70 in all, must complete the glide.
    app->StepFrames(30);  // half way
    const glm::vec3 target = mover->GetCameraViewPosition() - lift;
    const glm::vec3 mid = rootObject->GetTransform()->Position();
    EXPECT_GT(glm::length(mid - mover->GetDefaultPosition()), 0.01f);
    EXPECT_GT(glm::length(mid - target), 0.01f);
    app->StepFrames(40);
    EXPECT_FALSE(mover->IsMoving());
    ExpectNear(rootObject->GetTransform()->Position(), target);

    mover->MoveToDefaultPosition();
    app->StepFrames(70);
    ExpectNear(rootObject->GetTransform()->Position(), mover->GetDefaultPosition());
}

TEST_F(HomeCharacterDisplayTest, AFailedLoadRaisesNothingAndLeavesThePlaceAlone) {
    int loads = 0;
    display->OnLoadCompleted().Subscribe([&](const bool&) { ++loads; });
    // The only costume of this character cannot be loaded, and the error trigger it causes is what
    // the test waits for.
    auto bad = std::make_shared<Character>(9, "x", OfficeType(1), "", 0, 0, 0, 0, 0, 0,
                                           std::vector<AssetPtr>{characters_test::Costume("vrm_0404_01", 9)},
                                           std::nullopt);
    display->MakeCharacterVrmByDisplayCharacterVrm(Owned(bad), nullptr);
    ASSERT_TRUE(RunUntil([&] { return ErrorTriggers() > 0; }));
    // Gives a late completion time to show itself before the count is checked.
    app->StepFrames(3);
    EXPECT_EQ(loads, 0);
    // The places are worked out on a successful load, so after a failed one the mover is still
    // uninitialised.
    EXPECT_FALSE(mover->IsInitialized());
    EXPECT_EQ(display->GetCharacterVrm(), nullptr);
}

}  // namespace
