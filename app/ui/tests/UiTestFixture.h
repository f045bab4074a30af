/*
 * Gives UI tests a headless app that runs on a throwaway copy of the content folder. TempContent
 * builds the folder, HeadlessApp is opened on its root, and SetUp registers components and loaders
 * before a test body runs. A test then brings templates to life through Place or DialogueCanvas,
 * and can add pictures with WritePng. A template, folder or picture that cannot be had ends in a
 * std::runtime_error, so a test fails at the cause and not later on a null pointer.
 */
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/CommonDataProvider.h"
#include "app/assets/RegisterAssetsComponents.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/RenderComponents.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RegisterUi.h"
#include "engine/uinav/UiNavigationData.h"

namespace uitest {

// A content folder of its own: the app's shared UI templates, and room for
// pictures a test writes.
struct TempContent {
    std::filesystem::path root;
    TempContent() {
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // string's own writable buffer; afterwards the pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "mirova-ui-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        root = pattern;
        for (const char* folder : {"Common", "Config"})
            std::filesystem::copy(std::filesystem::path(MIROVA_CONTENT_DIR) / folder, root / folder,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "Empty.json") << R"({"name": "Empty", "objects": []})";
    }
    ~TempContent() { std::filesystem::remove_all(root); }
};

// Writes an opaque RGBA picture of one colour as PNG.
inline void WritePng(const std::filesystem::path& file, int width, int height, std::uint8_t shade = 200) {
    std::filesystem::create_directories(file.parent_path());
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4), shade);
    // Every fourth byte from index 3 is an alpha value: a 2 by 1 picture has 8 bytes, and bytes 3
    // and 7 become 255 while the rest keep the shade.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng work it out from the width, which fits because the rows are
    // packed without gaps.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + file.string());
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::RegisterUiNavComponents();
        engine::RegisterFsmComponents();
        engine::RegisterRenderComponents();
        mirova::RegisterFrameComponents();
        mirova::RegisterAppUiComponents();
        mirova::RegisterAssetsComponents();
        // Reset here and again in TearDown, so no test starts with provider state left by another
        // one.
        mirova::CommonDataProvider::ResetInstanceForTests();
    }
    void TearDown() override { mirova::CommonDataProvider::ResetInstanceForTests(); }

    engine::GameObject* Place(const std::string& templatePath) {
        auto* tmpl = engine::Resources::Load<engine::Template>(templatePath);
        if (!tmpl) throw std::runtime_error("no template " + templatePath);
        auto* go = engine::Instantiate(*tmpl);
        engine::Canvas::ForceUpdateCanvases();
        return go;
    }
    mirova::CommonDialogueCanvasBehaviour& DialogueCanvas() {
        Place(mirova::CommonDialogueCanvasBehaviour::TEMPLATE_PATH);
        auto* canvas = mirova::CommonDialogueCanvasBehaviour::Instance(false);
        if (!canvas) throw std::runtime_error("no dialogue canvas");
        return *canvas;
    }

    // Must stay declared before the app: members are built in this order and destroyed in reverse,
    // so the folder exists before the app opens it and is removed only after the app is gone.
    TempContent content;
    engine::testing::HeadlessApp app{1.0 / 60.0, content.root};
};

}  // namespace uitest
