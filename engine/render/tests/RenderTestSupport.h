#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessApp.h"

namespace engine::render::testing {

// A step-clock app with a headless renderer of `width` x `height`.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { Start(128, 128); }
    void Start(int width, int height);

    RenderSystem& Renderer() { return *renderer_; }
    engine::testing::HeadlessApp& App() { return *app_; }
    // One frame (render included); returns the screen, RGBA rows from the top.
    std::vector<std::uint8_t> DrawFrame();
    glm::ivec4 PixelAt(const std::vector<std::uint8_t>& rgba, int x, int yFromTop) const;

    // Objects owned by the World.
    Mesh* Keep(std::unique_ptr<Mesh> mesh);
    Material* MakeMaterial(const char* shader, const glm::vec4& color);
    GameObject* MakeCamera(const glm::vec3& position, const glm::vec3& eulerDegrees,
                           const glm::vec4& background);
    GameObject* MakeMeshObject(const char* name, Mesh* mesh, Material* material, const glm::vec3& position,
                               const glm::vec3& eulerDegrees = glm::vec3(0),
                               const glm::vec3& scale = glm::vec3(1));

    int width_ = 0, height_ = 0;

private:
    std::unique_ptr<engine::testing::HeadlessApp> app_;
    RenderSystem* renderer_ = nullptr;
};

// Compares RGBA pixels (rows from the top) with tests/data/golden/<name>.png.
// A pixel counts as different when a channel differs by more than
// `tolerance`; the image matches when at most `maxBadPixels` pixels differ
// (edges rasterise slightly differently between driver versions).
// MIROVA_UPDATE_GOLDENS=1 writes the golden instead of comparing. On a
// mismatch the actual image is written to <build>/golden-failures/<name>.png.
void ExpectMatchesGolden(const std::string& name, int width, int height,
                         const std::vector<std::uint8_t>& rgba, int tolerance = 10, int maxBadPixels = 16);

}  // namespace engine::render::testing
