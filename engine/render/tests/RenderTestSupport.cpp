/*
 * Sets up and drives the headless app for the render tests, builds their scene objects, and
 * compares pictures with stored PNG files. Start must run before the other fixture methods, since
 * it creates the app and the renderer and records the size that DrawFrame and PixelAt use. Meshes
 * and materials are handed to the World, so the tests hold plain pointers they must not delete.
 * ExpectMatchesGolden stands apart from the fixture and works on any RGBA buffer of the given
 * size.
 */
#include "RenderTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngCodec.h"

namespace engine::render::testing {

// SetUp has already called this with 128 x 128, so a test that calls it again replaces that app.
// The renderer pointer belongs to the app and is cleared first. The explicit reset destroys the
// old app before the new one is built; assignment alone would let the two overlap.
void RenderTest::Start(int width, int height) {
    renderer_ = nullptr;
    app_.reset();
    width_ = width;
    height_ = height;
    app_ = std::make_unique<engine::testing::HeadlessApp>();
    DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    renderer_ = &app_->App().GetService<RenderSystem>();
    renderer_->Init(options);
}

// The null target means the screen. The size is the one given to Start, so a later SetScreenSize
// is not followed here.
std::vector<std::uint8_t> RenderTest::DrawFrame() {
    app_->StepFrames(1);
    return renderer_->ReadPixels(nullptr, 0, 0, width_, height_, 4);
}

// There is no range check: x and y must lie inside the picture, and the buffer must be width_
// pixels wide. At width 128, pixel (2, 1) starts at (128 + 2) * 4 = 520.
glm::ivec4 RenderTest::PixelAt(const std::vector<std::uint8_t>& rgba, int x, int y) const {
    const std::uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Mesh* RenderTest::Keep(std::unique_ptr<Mesh> mesh) {
    return static_cast<Mesh*>(World::Current().AdoptAsset(std::move(mesh)));
}

Material* RenderTest::MakeMaterial(const char* shader, const glm::vec4& color) {
    auto m = std::make_unique<Material>(Shader::Find(shader));
    m->SetColor("_Color", color);
    return static_cast<Material*>(World::Current().AdoptAsset(std::move(m)));
}

GameObject* RenderTest::MakeCamera(const glm::vec3& position, const glm::vec3& euler,
                                   const glm::vec4& background) {
    auto* go = GameObject::Create("Camera");
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    // A solid clear gives uncovered pixels a known colour to test against.
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(background);
    return go;
}

GameObject* RenderTest::MakeMeshObject(const char* name, Mesh* mesh, Material* material,
                                       const glm::vec3& position, const glm::vec3& euler,
                                       const glm::vec3& scale) {
    auto* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetEulerAngles(euler);
    go->GetTransform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

namespace {
void WritePng(const std::filesystem::path& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    // Opening an ofstream does not create missing folders, so they are made first.
    std::filesystem::create_directories(path.parent_path());
    auto bytes = PngCodec::Encode(w, h, 4, rgba);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

void ExpectMatchesGolden(const std::string& name, int width, int height,
                         const std::vector<std::uint8_t>& rgba, int tolerance, int maxBadPixels) {
    std::filesystem::path golden = std::filesystem::path(MIROVA_TEST_DATA_DIR) / "golden" / (name + ".png");
    const char* update = std::getenv("MIROVA_UPDATE_GOLDENS");
    // Only the exact value "1" rewrites the file; nothing is compared in that case.
    if (update && std::string(update) == "1") {
        WritePng(golden, width, height, rgba);
        std::printf("golden written: %s\n", golden.c_str());
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    // A failed ASSERT leaves this function only; the calling test carries on with its next line.
    ASSERT_TRUE(in) << "no golden " << golden << " (make it with MIROVA_UPDATE_GOLDENS=1, then look at it)";
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto img = PngCodec::Decode(bytes, &error);
    ASSERT_TRUE(img) << error;
    // Size and channels must match before the loop, which uses the same offsets in both buffers.
    ASSERT_EQ(img->width, width);
    ASSERT_EQ(img->height, height);
    ASSERT_EQ(img->channels, 4);
    int bad = 0, worst = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        int d = 0;
        // A pixel is judged by its worst channel: differences of 2, 30, 0 and 0 give 30, which
        // counts as one bad pixel at tolerance 10.
        for (size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(rgba[i + c]) - int(img->pixels[i + c])));
        worst = std::max(worst, d);
        if (d > tolerance) ++bad;
    }
    if (bad > maxBadPixels) {
        auto out = std::filesystem::path(MIROVA_BINARY_DIR) / "golden-failures" / (name + ".png");
        WritePng(out, width, height, rgba);
        ADD_FAILURE() << name << ": " << bad << " pixels differ by more than " << tolerance << " (worst "
                      << worst << "); the actual image is at " << out;
    }
}

}  // namespace engine::render::testing
