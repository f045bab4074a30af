/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers and bit masks.
 * Every read or write of the table holds its mutex.
 */
#include "engine/render/LayerMask.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {
struct Names {
    std::mutex mutex;
    // Layers 6 to 31 start as empty strings.
    std::array<std::string, LayerMask::kLayerCount> names{"Default", "TransparentFX", "Ignore Raycast",
                                                          "",        "Water",         "UI"};
};
Names& Table() {
    static Names n;
    return n;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold "", so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    // If two layers share a name, the lowest number wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (t.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return "";
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    return t.names[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not 0..31");
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    t.names[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // "Default" and "UI" give 1 | 32 = 33. The shift is unsigned so that layer 31 can use the
        // top bit.
        if (l >= 0) mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
