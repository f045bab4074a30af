#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/assets/SpecialParam.h"
#include "app/characters/props/IPropCharacter.h"
#include "app/characters/props/IPropCharacterDisplay.h"
#include "app/characters/props/ISpecialParamHolder.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/props/RegisterPropComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimResources.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/vrm/VrmImporter.h"

namespace proptest {

// Stands in for the character object: a root with a sample model below it.
class TestCharacter : public engine::Component, public mirova::IPropCharacter {
public:
    engine::Ref<engine::Animator> animator;

    engine::Transform* GetPropRootTransform() override { return GetTransform(); }
    engine::Animator* GetPropBoneAnimator() override { return animator.Get(); }
};

// Stands in for the special player's parameters on the character object.
class TestParamHolder : public engine::Component, public mirova::ISpecialParamHolder {
public:
    mirova::SpecialParam specialParam{"", mirova::ParamBlockList::InstanceEmpty()};
    // Returns a reference to the public field, so a change a test makes to specialParam shows at
    // the next call.
    const mirova::SpecialParam& GetSpecialParam() const override { return specialParam; }
};

// Stands in for the character viewport.
class TestDisplay : public engine::Component, public mirova::IPropCharacterDisplay {
public:
    engine::Ref<TestCharacter> shown;
    mirova::IPropCharacter* GetPropCharacter() override { return shown.Get(); }
};

// A headless app over the generated sample content, with a prop manager, a
// viewport and one sample character shown in it.
class PropFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because MakeCharacter, further down, already loads a model
        // asset and builds components from it.
        engine::RegisterCoreResourceLoaders();
        engine::RegisterCoreComponents();
        engine::RegisterAnimComponents();
        engine::RegisterAnimResourceLoaders();
        engine::RegisterVrmComponents();
        engine::RegisterVrmResourceLoaders();
        mirova::RegisterPropComponents();
        // The app's own content first (its settings), then the generated samples.
        engine::Resources::SetRoot(MIROVA_CONTENT_DIR);
        engine::Resources::AddRoot(MIROVA_SAMPLE_CONTENT_DIR);
        engine::Preferences::Open(temp / "preferences.sqlite");
        // The provider is a singleton that outlives a test, so it is reset before the objects of
        // this test are made.
        mirova::CommonDataProvider::ResetInstanceForTests();
        manager = engine::GameObject::Create("PropManager")->AddComponent<mirova::PropManager>();
        display = engine::GameObject::Create("Display")->AddComponent<TestDisplay>();
        character = MakeCharacter("CharacterVrm");
        display->shown = character;
        // Published last, once shown is set, so code that reaches the display through the provider
        // finds a character in it.
        mirova::CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Set(display);
    }
    // Runs before the fixture's members are destroyed, so the preferences database is closed while
    // its directory in temp still exists.
    void TearDown() override {
        mirova::CommonDataProvider::ResetInstanceForTests();
        engine::Preferences::Close();
    }

    // C must be a component with an animator field that takes an engine::Animator pointer; a test
    // can pass its own subclass of TestCharacter.
    template <class C = TestCharacter>
    C* MakeCharacter(const std::string& name) {
        auto* model = engine::Resources::Load<engine::VrmModelAsset>("Characters/vrm_0002_01.vrm");
        // Thrown rather than asserted because the function returns a value; the test framework
        // reports the exception as a failure of the test.
        if (!model) throw std::runtime_error("the sample model is missing; build the samplecontent target");
        auto* root = engine::GameObject::Create(name);
        auto* c = root->AddComponent<C>();
        engine::GameObject* body = engine::VrmImporter::Build(model->data, root->GetTransform());
        c->animator = body->GetComponent<engine::Animator>();
        return c;
    }
    engine::Transform* Bone(TestCharacter* c, engine::HumanBodyBones bone) {
        return c->animator->GetBoneTransform(bone);
    }

    // Members are destroyed in reverse order, so the directory outlasts the app declared after it.
    engine::testing::TempDir temp;
    engine::testing::HeadlessApp app{1.0 / 60.0};
    mirova::PropManager* manager = nullptr;
    TestDisplay* display = nullptr;
    TestCharacter* character = nullptr;
};

}  // namespace proptest
