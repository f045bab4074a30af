/*
 * Exercises the helpers that scenes rely on: singletons, objects kept across loads, cancellation
 * tied to an object's life, scene changes, stored volume, and legal texts with their accepted
 * version. Several tests hinge on LoadNext, which replaces the scene at once, so what can still be
 * found afterwards was deliberately kept. Effects that take place during a frame are checked after
 * app.StepFrames. Settings and volume go through the shared CommonDataProvider, which the base
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "app/frame/ApplicationConfigs.h"
#include "app/frame/AudioManager.h"
#include "app/frame/CancelWith.h"
#include "app/frame/ChangeScene.h"
#include "app/frame/DontDestroyObject.h"
#include "app/frame/License.h"
#include "app/frame/PrivacyPolicy.h"
#include "app/frame/SingletonComponent.h"
#include "app/frame/SpecifiedCommercialTransactionLaw.h"
#include "app/frame/TermsOfUse.h"
#include "app/frame/lumo/SingletonComponent.h"
#include "app/frame/tests/FrameTestFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"

using namespace mirova;

namespace {

// One empty class for each of the two singleton templates. Each passes itself as the template
// argument, so its instance is looked up by its own type. Resident's template can make a missing
// object on request; Catalogue's only finds one that was placed.
class Resident : public SingletonComponent<Resident> {};
class Catalogue : public lumo::SingletonComponent<Catalogue> {};

class SceneUtilitiesTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        // Has to run first: it creates the folders that the next lines write to and remove from.
        FrameTest::SetUp();
        std::ofstream(temp.path / "content" / "scenes" / "Next.json") << R"({"name": "Next", "objects": []})";
        // Without the copied legal texts, a test can see what a missing resource gives.
        std::filesystem::remove_all(temp.path / "content" / "Legal");
    }
    void LoadNext() { ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Next")); }
    // Replaces the copied settings file with just these two fields; 3 gives "termsOfUseVersion":
    // 3. Call it before anything asks for the settings, because a file changed later is not read
    // again.
    void ConfigureTermsVersion(int version) {
        std::ofstream(temp.path / "content" / "Config" / "ApplicationConfig.json")
            << R"({"applicationVersion": "1.0.0", "termsOfUseVersion": )" << version << "}";
    }
};

TEST_F(SceneUtilitiesTest, SingletonIsFoundOrMadeOnceAndSurvivesSceneLoads) {
    // The calls that must not make an object come before the first Instance(true); once one
    // exists, they could no longer show that.
    EXPECT_FALSE(Resident::HasInstance());
    EXPECT_EQ(Resident::Instance(false), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Resident>(), nullptr) << "Instance(false) made one";
    Resident* made = Resident::Instance(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Resident::Instance(true), made);
    EXPECT_EQ(Resident::Instance(false), made);
    LoadNext();
    EXPECT_EQ(Resident::Instance(false), made) << "the made object must survive scene loads";
    // A count of one rules out a second object made by the lookups after the load.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Resident>().size(), 1u);
}

// The first component claims the place as soon as it is added, before any frame has run. The later
// one gives way together with its whole object.
TEST_F(SceneUtilitiesTest, ASecondSingletonRemovesItsOwnObjectNamingTheFirst) {
    auto* first = engine::GameObject::Create("First")->AddComponent<Resident>();
    EXPECT_TRUE(Resident::HasInstance());
    auto* second = engine::GameObject::Create("Second");
    second->AddComponent<Resident>();
    // The second object is looked for only after a frame, which gives its removal time to be
    // carried out.
    app.StepFrames(1);
    EXPECT_EQ(Resident::Instance(false), first);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_TRUE(app.Logs().Contains("Resident is already attached to the object \"First\""));
}

TEST_F(SceneUtilitiesTest, TheOlderSingletonNeverMakesOneAndSaysSo) {
    EXPECT_EQ(Catalogue::Instance(), nullptr);
    EXPECT_TRUE(app.Logs().Contains("Catalogue: no object carries this component"));
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Catalogue>(), nullptr);
    // Once a component has been placed by hand, the same call finds it.
    auto* placed = engine::GameObject::Create("Catalogue")->AddComponent<Catalogue>();
    EXPECT_EQ(Catalogue::Instance(), placed);
    engine::GameObject::Create("Copy")->AddComponent<Catalogue>();
    app.StepFrames(1);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(Catalogue::Instance(), placed);
}

TEST_F(SceneUtilitiesTest, DontDestroyObjectKeepsItsRootAcrossSceneLoads) {
    auto* root = engine::GameObject::Create("Keeper");
    // The component sits on the child, yet it is the root that must survive. "Passer" carries none
    // and shows that the load really clears the scene.
    engine::GameObject::Create("Child", root->GetTransform())->AddComponent<DontDestroyObject>();
    engine::GameObject::Create("Passer");
    LoadNext();
    EXPECT_NE(engine::GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Passer"), nullptr);
}

TEST_F(SceneUtilitiesTest, CancelWithCancelsOnceWhenTheTargetGoes) {
    engine::CancellationTokenSource cts;
    int cancels = 0;
    cts.Token().Register([&] { ++cancels; });
    auto* target = engine::GameObject::Create("Target");
    CancelWith(cts, target->GetTransform());
    // Two frames with the target alive: watching it must not cancel anything by itself.
    app.StepFrames(2);
    EXPECT_FALSE(cts.IsCancellationRequested());
    // Destroy takes effect with the frame that follows, hence the step before the check.
    engine::Destroy(target);
    app.StepFrames(1);
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_EQ(cancels, 1);

    // A source already cancelled stays so; a target already gone cancels at once.
    engine::CancellationTokenSource other;
    other.Cancel();
    auto* second = engine::GameObject::Create("Second");
    // Tying an already cancelled source to a target, and then losing that target, must both be
    // harmless to it.
    CancelWith(other, second);
    engine::DestroyImmediate(second);
    EXPECT_TRUE(other.IsCancellationRequested());
    engine::CancellationTokenSource late;
    // CancelWith is used with transforms and with objects, so the cast says which kind of null
    // pointer is meant.
    CancelWith(late, static_cast<engine::GameObject*>(nullptr));
    EXPECT_TRUE(late.IsCancellationRequested());
}

TEST_F(SceneUtilitiesTest, ChangeSceneLoadsAtTheEndOfTheFrame) {
    auto* changer = engine::GameObject::Create("Changer")->AddComponent<ChangeScene>();
    changer->GoScene("Next");
    // GoScene only queues the load, so the object that called it is not torn down in the middle of
    // its own call.
    EXPECT_TRUE(engine::SceneManager::HasPendingLoad());
    app.StepFrames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Next");
}

TEST_F(SceneUtilitiesTest, AudioManagerRegistersAndAppliesTheStoredVolume) {
    auto* go = engine::GameObject::Create("AudioManager");
    auto* source = go->AddComponent<engine::AudioSource>();
    auto* manager = go->AddComponent<AudioManager>();
    // Set by hand, because no template fills in the reference here.
    manager->audioSource = engine::Ref<engine::AudioSource>(source);
    // Adding the component does not register it yet; that happens in the frame stepped next.
    EXPECT_FALSE(CommonDataProvider::Instance().AudioManager);
    app.StepFrames(1);
    EXPECT_EQ(CommonDataProvider::Instance().AudioManager.Get(), manager);
    // Moves the source off 1 first, so that the check shows PrepareVolume setting it and not a
    // value it already had.
    source->SetVolume(0.1f);
    manager->PrepareVolume();
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f) << "the initial volume is 1";
    CommonDataProvider::Instance().PrefsDataProvider().SoundPreference().SoundAndVoiceVolume().SetValue(
        0.25f);
    // The stored 0.25 is applied by calling PrepareVolume again after the write.
    manager->PrepareVolume();
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.25f);
    LoadNext();
    EXPECT_EQ(CommonDataProvider::Instance().AudioManager.Get(), manager) << "it survives scene loads";
}

TEST_F(SceneUtilitiesTest, LegalTextsLoadTheirResourcesAndAMissingOneIsEmpty) {
    EXPECT_EQ(License().GetTextAsset(), nullptr) << "this content has no legal texts";
    EXPECT_EQ(TermsOfUse().GetTextAsset(), nullptr);
    // Switches from the test's copy, whose legal texts were removed, to the full content. TearDown
    // resets the roots again.
    engine::Resources::SetRoot(MIROVA_CONTENT_DIR);
    License license;
    PrivacyPolicy policy;
    SpecifiedCommercialTransactionLaw law;
    TermsOfUse terms;
    for (engine::TextAsset* text :
         {license.GetTextAsset(), policy.GetTextAsset(), law.GetTextAsset(), terms.GetTextAsset()}) {
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->Text().empty());
    }
    EXPECT_EQ(license.GetCurrentVersion(), 1);
    EXPECT_EQ(policy.GetCurrentVersion(), 1);
    EXPECT_EQ(law.GetCurrentVersion(), 1);
    // The heading means "privacy policy", so this also tells the policy from the other three
    // texts.
    EXPECT_NE(policy.GetTextAsset()->Text().find("プライバシーポリシー"), std::string::npos);
}

TEST_F(SceneUtilitiesTest, TermsOfUseAskAgainWheneverTheConfiguredVersionDiffers) {
    // The check is for a difference, not for a higher number. With 3 configured and nothing
    // accepted (-1) it asks; SaveOptin stores 3, and 3 against 3 does not ask; 4 and then 2
    // against the stored 3 both ask.
    ConfigureTermsVersion(3);
    EXPECT_TRUE(TermsOfUse::CheckNeedOptin()) << "a fresh install asks";
    EXPECT_EQ(TermsOfUse().GetCurrentVersion(), -1);
    TermsOfUse::SaveOptin();
    EXPECT_EQ(engine::Preferences::GetInt(TermsOfUse::TermsOfUseVersionPrefsKey, -1), 3);
    EXPECT_FALSE(TermsOfUse::CheckNeedOptin());
    EXPECT_EQ(TermsOfUse::CurrentVersion, 3);
    // The settings are read once per run; a later build carries another version.
    CommonDataProvider::Instance().ApplicationConfigs()->termsOfUseVersion = 4;
    EXPECT_TRUE(TermsOfUse::CheckNeedOptin()) << "a higher version asks again";
    // CheckNeedOptin saves nothing, so the accepted version is still 3 here.
    CommonDataProvider::Instance().ApplicationConfigs()->termsOfUseVersion = 2;
    EXPECT_TRUE(TermsOfUse::CheckNeedOptin()) << "so does a lower one";
}

}  // namespace
