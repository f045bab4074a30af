#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Depth };

// A texture cameras draw into (and materials read from): colour (RGBA, 8 bits
// a channel) plus, unless depth is 0, a 24-bit depth and 8-bit stencil
// buffer that post effects can read as a depth texture. GPU storage is made
// on first use (or Create()); pixels are read back with ReadPixels.
class RenderTexture : public Object {
public:
    // Sizes below 1 are taken as 1; depth is 0 (none) or 24.
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    RenderTextureFormat Format() const { return format_; }
    // A new size drops the old storage; the next use makes it again.
    void SetSize(int width, int height);

    // Makes the GPU storage now (false without a renderer).
    bool Create();
    void Release();
    bool IsCreated() const;

    // What ReadPixels from a Texture reads when set (nullptr: the screen).
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // A texture from the Application's pool, reused when one of this size and
    // depth is free; give it back with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height, int depth = 24);
    static void ReleaseTemporary(RenderTexture* texture);

    // The colour pixels, rows from the top down, RGBA (channels 4) or RGB
    // (channels 3). Throws render::RenderError without a renderer.
    std::vector<std::uint8_t> ReadPixels(int channels = 4);

    // Bumped when the size changes.
    std::uint64_t Version() const { return version_; }

private:
    int width_, height_, depth_;
    RenderTextureFormat format_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
