#include "engine/tasks/Frames.h"

#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/tasks/Scheduler.h"

namespace engine::detail {
namespace {
struct Registry {
    std::unordered_map<void*, std::uint64_t> frames;
    std::uint64_t next = 1;
};
Registry& R() {
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

std::uint64_t RegisterFrame(void* address) {
    // The scheduler owns shutdown of suspended frames, so make sure it exists.
    if (auto* app = Application::CurrentOrNull()) app->GetService<Scheduler>();
    auto id = R().next++;
    R().frames[address] = id;
    return id;
}

void UnregisterFrame(void* address) { R().frames.erase(address); }

bool FrameAlive(const FrameRef& frame) {
    if (!frame) return false;
    auto it = R().frames.find(frame.handle.address());
    return it != R().frames.end() && it->second == frame.id;
}

void ResumeFrame(const FrameRef& frame) {
    if (FrameAlive(frame)) frame.handle.resume();
}

FrameRef CurrentFrameRef(std::coroutine_handle<> h) {
    auto it = R().frames.find(h.address());
    return FrameRef{h, it == R().frames.end() ? 0 : it->second};
}

void DestroyAllFrames() {
    // Destroying a frame unregisters it; a parent frame's destruction does not
    // destroy its child's frame, so each one is destroyed here exactly once.
    while (!R().frames.empty()) {
        void* address = R().frames.begin()->first;
        std::coroutine_handle<>::from_address(address).destroy();
    }
}

std::size_t LiveFrameCount() { return R().frames.size(); }

}  // namespace engine::detail
