/*
 * Exercises four AR switches and checks what each one changes: an effect component, a material's
 * shader, a global shader keyword or a manager's enabled flag. Both occlusion switches go through
 * Make, which wires their references before activation and then steps a frame, and their tests
 * compare the visible result with the stored preference. The plane-material switch is called
 * directly as a plain object, while the touch toggler sits on the AR rig and is driven by a
 * scripted finger, so there the number of frames stepped matters.
 */
#include "app/shooting/ar/PeopleOcclusionPostEffect.h"
#include "app/shooting/ar/SwitchARPlaneMaterial.h"
#include "app/shooting/ar/SwitchPeopleOcclusion.h"
#include "app/shooting/ar/SwitchPlaneOcclusion.h"
#include "app/shooting/ar/TestARAvailable.h"
#include "app/shooting/ar/ToggleManagers.h"
#include "app/shooting/ar/tests/ARRigFixture.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Toggle.h"

using namespace mirova;

namespace {

class StandAloneSwitchTest : public artest::ARTest {
protected:
    void SetUp() override {
        ARTest::SetUp();
        engine::Preferences::Open(dir / "prefs.sqlite");
    }
    // The store is still open while the base tears down, so a preference access during that step
    // still finds it. The directory is a member and outlives the Close call.
    void TearDown() override {
        ARTest::TearDown();
        engine::Preferences::Close();
    }
    // A switch object made inactive, wired by `wire`, then started.
    template <class T, class Wire>
    T* Make(Wire wire) {
        auto* go = engine::GameObject::Create("Switch");
        // The object is inactive before the component is added, so start-up code cannot run until
        // `wire` has filled the references it needs.
        go->SetActive(false);
        auto* s = go->AddComponent<T>();
        wire(s);
        go->SetActive(true);
        app.StepFrames(1);
        return s;
    }
    engine::Toggle* NewToggle() {
        return engine::GameObject::Create("Toggle")->AddComponent<engine::Toggle>();
    }

    engine::testing::TempDir dir;
};

TEST_F(StandAloneSwitchTest, ThePeopleSwitchKeepsItsOwnSettingAndLeavesOnlyWhereARRuns) {
    struct Case {
        bool supported;
        int stored;  // -1: never written
        bool on;
    };
    // With nothing stored the effect is expected on, and 1 is written back. A stored 0 keeps it
    // off. The third case expects the effect on even without AR support, because only the toggle's
    // presence depends on the device.
    for (const Case c : {Case{true, -1, true}, Case{true, 0, false}, Case{false, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.supported << " " << c.stored);
        if (c.stored >= 0)
            engine::Preferences::SetInt("enablePeopleOcclusion", c.stored);
        else
            engine::Preferences::DeleteKey("enablePeopleOcclusion");
        rig.Make(std::string(R"({"checkingFrames": 1, "initializingFrames": 1, "supported": )") +
                 (c.supported ? "true" : "false") + "}");
        // Five frames cover the one checking and one initializing frame scripted above, so AR
        // support is settled before the switch starts.
        app.StepFrames(5);
        auto* effect = rig.Child("ARCamera")->GetComponent<PeopleOcclusionPostEffect>();
        auto* available = engine::GameObject::Create("Test")->AddComponent<TestARAvailable>();
        auto* toggle = NewToggle();
        // The Ref turns false once the toggle is destroyed. The raw pointer does not, so it is
        // used only in the supported branch below.
        engine::Ref<engine::Toggle> toggleRef(toggle);
        auto* sw = Make<SwitchPeopleOcclusion>([&](SwitchPeopleOcclusion* s) {
            s->toggle = engine::Ref<engine::Toggle>(toggle);
            s->peopleOcclusionPostEffect = engine::Ref<PeopleOcclusionPostEffect>(effect);
            s->testARAvailable = engine::Ref<TestARAvailable>(available);
        });
        EXPECT_EQ(effect->Enabled(), c.on);
        // The fallback 9 is neither 0 nor 1, so a key that was not written fails the check.
        EXPECT_EQ(engine::Preferences::GetInt("enablePeopleOcclusion", 9), c.on ? 1 : 0);
        app.StepFrames(1);
        // The toggle stays only on a device with AR.
        EXPECT_EQ(static_cast<bool>(toggleRef), c.supported);
        if (c.supported) {
            EXPECT_EQ(toggle->IsOn(), c.on);
            // Flipping must reach both the effect and the store: in the case {true, 0} the effect
            // goes from off to on and the stored value from 0 to 1.
            toggle->SetIsOn(!c.on);
            EXPECT_EQ(effect->Enabled(), !c.on);
            EXPECT_EQ(engine::Preferences::GetInt("enablePeopleOcclusion", 9), c.on ? 0 : 1);
        } else {
            // The log is not cleared between cases, and one case is unsupported, so one such line
            // is expected in total.
            EXPECT_EQ(app.Logs().Count(engine::LogLevel::Info, "失敗"), 1);
        }
        // The next case makes its own rig and provider, so this one's are removed at once, the
        // switch before the rig that holds its effect.
        engine::DestroyImmediate(sw->GetGameObject());
        engine::DestroyImmediate(rig.origin);
        engine::ar::ARSystem::Current().SetProvider(nullptr);
    }
}

TEST_F(StandAloneSwitchTest, ThePlaneSwitchSetsTheShaderAndStoresTheChoice) {
    // The world owns the material; this pointer and the switch's Ref only borrow it.
    auto* material = static_cast<engine::Material*>(
        engine::World::Current().AdoptAsset(std::make_unique<engine::Material>()));
    engine::Preferences::SetInt("enablePlaneOcclusion", 0);
    auto* toggle = NewToggle();
    Make<SwitchPlaneOcclusion>([&](SwitchPlaneOcclusion* s) {
        s->toggle = engine::Ref<engine::Toggle>(toggle);
        s->planeOcclusionMaterial = engine::Ref<engine::Material>(material);
    });
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(material->GetShader(), engine::Shader::Find("AR/PlaneNothing"));
    toggle->SetIsOn(true);
    EXPECT_EQ(material->GetShader(), engine::Shader::Find("AR/PlaneOcclusion"));
    EXPECT_EQ(engine::Preferences::GetInt("enablePlaneOcclusion", 9), 1);
}

TEST_F(StandAloneSwitchTest, ThePlaneMaterialSwitchTurnsTheGlobalKeyword) {
    // The keyword is the inverse of the argument: false turns Disable_Plane on, true turns it off.
    // It is global, so ending on true also leaves it off for later tests.
    SwitchARPlaneMaterial sw;
    sw.EnablePlaneMaterial(false);
    EXPECT_TRUE(engine::Shader::IsKeywordEnabled("Disable_Plane"));
    sw.EnablePlaneMaterial(true);
    EXPECT_FALSE(engine::Shader::IsKeywordEnabled("Disable_Plane"));
}

TEST_F(StandAloneSwitchTest, EachNewTouchFlipsThePlaneManager) {
    rig.Make(R"({"checkingFrames": 1, "initializingFrames": 1})");
    auto* planes = rig.origin->GetComponent<engine::ar::ARPlaneManager>();
    auto* toggler = rig.origin->AddComponent<ToggleManagers>();
    toggler->planeManager = true;
    engine::ScriptedTouchSource touches;
    // The script is a tap, then three frames later a press held for three frames. The first two
    // steps see only the tap and take the manager from on to off; the next six contain the whole
    // second press and bring it back on.
    touches.Tap(0, glm::vec2(100, 100))
        .NextFrame(3)
        .Down(0, glm::vec2(100, 100))
        .NextFrame(3)
        .Up(0, glm::vec2(100, 100));
    app.StepFrames(2);
    EXPECT_FALSE(planes->Enabled());
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Info, "ARPlaneManager disabled"), 1);
    app.StepFrames(6);  // a held finger flips once
    EXPECT_TRUE(planes->Enabled());
    // Flipping on each held frame could also end with the manager enabled, so the count of one
    // line is what rules that out.
    EXPECT_EQ(app.Logs().Count(engine::LogLevel::Info, "ARPlaneManager enabled"), 1);
}

}  // namespace
