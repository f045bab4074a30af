/*
 * Gives a frame test a private copy of the shared content, its own preferences and data folders,
 * and a headless app to step. SetUp registers the component, resource and state classes before any
 * template or graph is loaded, then points the engine's shared stores at the temporary folder;
 * TearDown closes or resets those stores for the next test. A test builds objects with Place or
 * Machine, lets frames pass with RunTo or the app itself, and reads or presses the shared dialogue
 * through the helpers that go by way of Dialogue.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateGraph.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/SettingsPage.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Text.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"

namespace frametest {

// A folder of its own for a test, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp writes the generated name over the six X characters, so it needs a writable
        // string, and path is set only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "mirova-frame-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Adds nothing to engine::State, so a test can use it as an end point and recognise it by the name
// the graph gives it.
class FrameIdle : public engine::State {};

// The app frame's classes registered, preferences and data folders in a temporary folder, the
// shared content's templates, and the UI events recorded.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        mirova::RegisterFrameComponents();
        mirova::RegisterAppUiComponents();
        engine::StateRegistry::Register<FrameIdle>("FrameIdle");
        // The app's shared templates, settings and texts, and an empty scene to switch to.
        std::filesystem::create_directories(temp.path / "content");
        // Copied rather than read in place, so that a test can rewrite or delete content without
        // touching the source tree.
        for (const char* folder : {"Common", "Config", "Legal"})
            std::filesystem::copy(std::filesystem::path(MIROVA_CONTENT_DIR) / folder,
                                  temp.path / "content" / folder, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(temp.path / "content" / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the scene is complete
        // on disk before anything loads it.
        std::ofstream(temp.path / "content" / "scenes" / "Empty.json")
            << R"({"name": "Empty", "objects": []})";
        engine::Resources::SetRoot(temp.path / "content");
        engine::DataFolders::SetPersistentDataPath(temp.path / "data");
        engine::DataFolders::SetCachePath(temp.path / "cache");
        engine::Preferences::Open(temp.path / "preferences.sqlite");
        engine::Permissions::ResetDialogueRecord();
        engine::SettingsPage::ResetRecord();
        // The provider is shared by the whole process. One left from an earlier test would still
        // carry the settings that test read, so it is dropped here and again in TearDown.
        mirova::CommonDataProvider::ResetInstanceForTests();
        // Events are kept in the order sent, repeats included, which lets Count tell how often one
        // was sent.
        engine::UiNavigator::Current().OnEventSent().Subscribe(
            [this](const std::string& e) { events.push_back(e); });
    }
    void TearDown() override {
        // The provider goes first, while the preferences it reads from are still open.
        mirova::CommonDataProvider::ResetInstanceForTests();
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
        engine::Resources::ResetRoots();
        engine::SettingsPage::ResetRecord();
    }

    // Throws on an unknown path, so callers can use the returned object without a null check.
    engine::GameObject* Place(const std::string& templatePath) {
        auto* tmpl = engine::Resources::Load<engine::Template>(templatePath);
        if (!tmpl) throw std::runtime_error("no template " + templatePath);
        return engine::Instantiate(*tmpl);
    }
    // Takes a canvas that is already there and asks for one to be made only when there is none.
    // The dialogue helpers below all pass through here, so even a plain query such as
    // DialogueShown may bring the canvas into being.
    mirova::GeneralDialogue& Dialogue() {
        auto* canvas = mirova::CommonDialogueCanvasBehaviour::Instance(false);
        if (!canvas) canvas = mirova::CommonDialogueCanvasBehaviour::Instance(true);
        return *canvas->GetGeneralDialogue();
    }
    bool DialogueShown() { return Dialogue().GetGameObject()->ActiveSelf(); }
    // An unset text reference and an empty text both give "", so "" alone does not tell which it
    // was.
    std::string DialogueText() {
        auto* text = Dialogue().dialogueMainText.Get();
        return text ? text->GetText() : "";
    }
    std::string DialogueTitle() {
        auto* text = Dialogue().dialogueTitleText.Get();
        return text ? text->GetText() : "";
    }
    // The label of dialogue button 1 or 2 ("" when there is none).
    std::string ButtonLabel(int which) {
        auto* button = which == 1 ? Dialogue().GetDialogButton1() : Dialogue().GetDialogButton2();
        if (!button) return "";
        auto* text = button->GetGameObject()->GetComponentInChildren<engine::Text>();
        return text ? text->GetText() : "";
    }
    // A missing button fails the test, but ASSERT_NE only leaves this helper; the calling test
    // runs on.
    void Push(int which) {
        auto* button = which == 1 ? Dialogue().GetDialogButton1() : Dialogue().GetDialogButton2();
        ASSERT_NE(button, nullptr) << "no dialogue button " << which;
        button->PushButton();
    }

    // The machine belongs to the new object, so the returned reference is good only while that
    // object exists. A test that makes several machines gives each its own name.
    engine::StateMachine& Machine(const nlohmann::json& graph, const std::string& name = "TestFSM") {
        auto* go = engine::GameObject::Create(name);
        auto* m = go->AddComponent<engine::StateMachine>();
        m->LoadGraph(graph, "test graph");
        return *m;
    }
    // One state of `cls` (with `fields`) whose link `link` leads to "Next" and, for a second
    // link, to "Other".
    nlohmann::json OneState(const std::string& cls, nlohmann::json links, nlohmann::json fields = nullptr) {
        nlohmann::json state = {{"id", 1}, {"name", "Under"}, {"class", cls}, {"links", std::move(links)}};
        // Left out altogether when null, so the state sees no "fields" entry instead of a null
        // one.
        if (!fields.is_null()) state["fields"] = std::move(fields);
        return {{"states",
                 {state,
                  {{"id", 2}, {"name", "Next"}, {"class", "FrameIdle"}},
                  {{"id", 3}, {"name", "Other"}, {"class", "FrameIdle"}}}},
                {"triggers", {{"again", 1}}}};
    }
    // Returns false when the state was not reached within `frames`. The name is only seen when the
    // condition is polled, so aim for a state that the machine rests in.
    bool RunTo(engine::StateMachine& m, const std::string& state, int frames = 300) {
        return app.RunUntil([&] { return m.CurrentStateName() == state; }, frames);
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Declared first and so destroyed last: the folder outlives the app, and TearDown has closed
    // the preferences file by the time it is removed.
    TempFolder temp;
    engine::testing::HeadlessApp app;
    std::vector<std::string> events;
};

}  // namespace frametest
