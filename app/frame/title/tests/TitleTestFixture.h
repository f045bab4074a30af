/*
 * Gives the title's tests a headless app with the component classes registered and storage in a
 * temporary folder. SetUp registers first, then redirects the folders, opens the preferences and
 * clears shared singletons; TearDown clears them again and closes the storage. Derived fixtures
 * call the base SetUp first and the base TearDown last.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/frame/CommonDataProvider.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/frame/title/RegisterTitleComponents.h"
#include "app/shooting/qr_event/RegisterShootingQrEventComponents.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/fsm/StateMachine.h"
#include "engine/platform/DeepLinks.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"
#include "engine/uinav/UiNavigator.h"

namespace titletest {

// Owns a uniquely named folder, created on construction and deleted with its contents on
// destruction.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirova-title-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so the path is taken from
        // the pattern afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Every class the title names registered, and preferences, credentials and data in a folder of
// the test's own.
class TitleTest : public ::testing::Test {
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
        mirova::RegisterTitleComponents();
        mirova::RegisterShootingQrEventComponents();
        // The paths are set before Preferences opens, and the database lies in the same folder, so
        // no test sees another's stored values.
        engine::DataFolders::SetPersistentDataPath(temp.path / "data");
        engine::DataFolders::SetCachePath(temp.path / "cache");
        engine::Preferences::Open(temp.path / "preferences.sqlite");
        mirova::MirovaWebApi::ResetCacheForTests();
        mirova::CommonDataProvider::ResetInstanceForTests();
        // Drops links left by an earlier test before the scheme is configured.
        engine::DeepLinks::Reset();
        engine::DeepLinks::Configure("mirova");
        engine::UiNavigator::Current().OnEventSent().Subscribe(
            [this](const std::string& e) { events.push_back(e); });
    }
    void TearDown() override {
        mirova::CommonDataProvider::ResetInstanceForTests();
        mirova::MirovaWebApi::ResetCacheForTests();
        engine::DeepLinks::Reset();
        // Closed here, while the folder holding the database still exists.
        engine::Preferences::Close();
        engine::DataFolders::ResetOverrides();
    }

    // Declared before the app and therefore destroyed after it, so the folder outlives the app.
    TempFolder temp;
    engine::testing::HeadlessApp app;
    std::vector<std::string> events;
};

}  // namespace titletest
