#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace samplegen {

// An RGBA image filled by a function of (x, y) in [0, 1], encoded as PNG.
std::vector<std::uint8_t> MakePng(int width, int height, const std::function<glm::vec4(float, float)>& color);
// A mono 16-bit WAV of `seconds` made from `sample(t)` in [-1, 1].
std::vector<std::uint8_t> MakeWav(int sampleRate, double seconds,
                                  const std::function<double(double)>& sample);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);

}  // namespace samplegen
