/*
 * Gives a store test real packed files to work on. SetUp writes small source texts, starts a
 * headless app, packs the texts and points the store's static state at the output; TearDown clears
 * that state and deletes the folder. Repack packs the current description again and ends in
 * ResetStore, which can also be called alone to imitate a fresh run over files that are already
 * packed.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/packer/Packer.h"

namespace store_test {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// packer reads it. Binary mode keeps the bytes as given on each platform.
inline void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A package made by the packer into a temporary folder, with the store set up
// to read it: the cache as its custom path, the resources as the content root.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // folders.
        root = fs::temp_directory_path() / ("mirova_store_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        content = root / "content";
        WriteText(content / "model/Model_0001.txt", "the model");
        WriteText(content / "model/readme.json", "{\"x\":1}");
        WriteText(content / "sheet.txt", "sheet");
        WriteText(content / "icon.txt", "icon");
        WriteText(content / "master.json", "[{\"id\":1}]");
        WriteText(content / "pose.txt", "a pose");
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, root / "out" / "resources");
        Tumbra::Encrypter::RegisterEncrypterComponents();
        // One label mixes the path forms: a full path with capitals, a full path with a subfolder,
        // and a path relative to assetPath that also carries a sub-asset.
        description = mirova::packer::PackageDescription::FromJson(nlohmann::json::parse(R"({
          "packages": [
            {"name": "Model", "labels": [
              {"label": "model_0001", "assetPath": "assets/model", "files": [
                {"path": "Assets/Model/Model_0001.txt", "type": "text", "source": "model/Model_0001.txt"},
                {"path": "assets/model/sub/readme.json", "type": "text", "source": "model/readme.json"},
                {"path": "Sheet.png", "type": "text", "source": "sheet.txt",
                 "subAssets": [{"name": "Icon", "type": "text", "source": "icon.txt"}]}]}]},
            {"name": "Pose", "labels": [
              {"label": "pose_0001", "assetPath": "assets/pose", "files": [
                {"path": "pose_0001.txt", "type": "text", "source": "pose.txt"}]}]}
          ],
          "internal": [
            {"label": "masterdata", "assetPath": "assets/master", "files": [
              {"path": "masterdata.json", "type": "text", "source": "master.json"}]}
          ]
        })"));
        Repack();
    }

    void Repack() {
        result = mirova::packer::Pack(description, content, root / "out");
        ResetStore();
    }

    void ResetStore() {
        using Tumbra::Encrypter::EncrypterCore;
        // The root comes first because the key data is loaded from it. The culture hook and the
        // cache path are set after StaticReset, so the reset cannot undo them.
        engine::Resources::SetRoot(root / "out" / "resources");
        EncrypterCore::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        EncrypterCore::customPath = (root / "out" / "cache").string();
        keyData = engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
        // A fatal failure leaves just this function. During SetUp, googletest then skips the test
        // body.
        ASSERT_NE(keyData, nullptr);
        EncrypterCore::SetKeyData(keyData);
    }

    void TearDown() override {
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        app.reset();
        fs::remove_all(root);
    }

    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(10));
    }

    fs::path Cache(const std::string& name) const { return root / "out" / "cache" / name; }

    fs::path root, content;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    mirova::packer::PackageDescription description;
    mirova::packer::PackResult result;
    Tumbra::Encrypter::EncrypterKeyData* keyData = nullptr;
};

}  // namespace store_test
