/*
 * Shared support for tests that run the AR templates without a device. RegisterAll makes component
 * and state names known, and has to run before a template or graph that uses them is loaded.
 * ARRig::Make then installs a simulated AR provider and instantiates the session origin on it.
 * ARTest joins these to a headless app and resets the shared singletons around each test, but
 * leaves the call to rig.Make, with its scene, to the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/characters/RegisterCharactersComponents.h"
#include "app/characters/touch/RegisterCharactersTouchComponents.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/home/RegisterHomeComponents.h"
#include "app/shooting/ARDataProvider.h"
#include "app/shooting/RegisterShootingComponents.h"
#include "app/shooting/ar/ARComponents.h"
#include "app/shooting/ar/DeviceOrientation.h"
#include "app/shooting/ar/RegisterShootingArComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/ar/ARSceneDescription.h"
#include "engine/ar/ARSystem.h"
#include "engine/ar/RegisterArComponents.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/fsm/State.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/uinav/UiNavigationData.h"

namespace artest {

// A state that only stands there: the end of a test graph's branch.
class Park : public engine::State {};

// Every component the AR templates name, registered once per program.
inline void RegisterAll() {
    engine::RegisterUiComponents();
    engine::RegisterUiResourceLoaders();
    engine::RegisterUiNavComponents();
    engine::RegisterFsmComponents();
    engine::RegisterRenderComponents();
    engine::ar::RegisterArComponents();
    mirova::RegisterFrameComponents();
    mirova::RegisterAppUiComponents();
    mirova::RegisterThumbnailComponents();
    mirova::RegisterCharactersComponents();
    mirova::RegisterCharactersTouchComponents();
    mirova::RegisterHomeComponents();
    mirova::RegisterShootingComponents();
    mirova::RegisterShootingArComponents();
    // Park is the one state registered here by hand, so graphs can name it as "Park".
    engine::StateRegistry::Register<Park>("Park");
}

// The AR session origin of the app's template on the simulated AR service.
struct ARRig {
    // Null until Make has run. The rig frees none of these: the provider belongs to the AR system,
    // and its pointer must not be used once another provider, or null, is set.
    engine::ar::SimulatedARProvider* provider = nullptr;
    engine::GameObject* origin = nullptr;
    mirova::ARComponents* components = nullptr;

    void Make(const std::string& sceneJson) {
        auto p = std::make_unique<engine::ar::SimulatedARProvider>(
            engine::ar::ARSceneDescription::Parse(sceneJson));
        // Taken before the move below, which leaves p empty.
        provider = p.get();
        engine::ar::ARSystem::Current().SetProvider(std::move(p));
        auto* tmpl = engine::Resources::Load<engine::Template>("AR/ARSessionOrigin");
        // A throw also stops the caller; a gtest ASSERT would only leave Make, and the test would
        // go on with null pointers.
        if (!tmpl) throw std::runtime_error("no AR/ARSessionOrigin template");
        origin = engine::Instantiate(*tmpl);
        components = mirova::ARComponents::Instance(false);
        if (!components) throw std::runtime_error("the template has no ARComponents");
    }
    // Call only after Make, since origin is used unchecked. The path starts below the origin; the
    // result is null when nothing matches.
    engine::GameObject* Child(const std::string& path) const {
        auto* t = origin->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
};

// A headless app with the app's content, a phone screen and a fresh hub.
class ARTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        // Reset before the test as well as after it, so state left by a test outside this fixture
        // does not leak in.
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::ARDataProvider::Destroy();
        engine::Screen::SetSize(1080, 2340);
        mirova::DeviceOrientationSource::SetOverride(mirova::DeviceOrientation::Portrait);
    }
    void TearDown() override {
        mirova::DeviceOrientationSource::SetOverride(std::nullopt);
        mirova::ARDataProvider::Destroy();
        mirova::CommonDataProvider::ResetInstanceForTests();
        // Removes the simulated provider, so rig.provider is not to be used from here on.
        engine::ar::ARSystem::Current().SetProvider(nullptr);
    }

    // A graph machine on its own object, running `graph`.
    engine::StateMachine* Machine(const nlohmann::json& graph, const char* name = "ARFSM") {
        auto* go = engine::GameObject::Create(name);
        auto* machine = go->AddComponent<engine::StateMachine>();
        machine->LoadGraph(graph, name);
        return machine;
    }

    // gtest makes a new fixture object for each test, so the app is new each time and already
    // exists when SetUp runs.
    engine::testing::HeadlessApp app;
    ARRig rig;
};

}  // namespace artest
