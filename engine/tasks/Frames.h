#pragma once

#include <coroutine>
#include <cstdint>

namespace engine::detail {

// A suspended coroutine named by its handle and a generation number, so a
// resumption that arrives after the frame is gone (the app ended, the
// awaiting task was destroyed) does nothing instead of touching freed memory.
struct FrameRef {
    std::coroutine_handle<> handle;
    std::uint64_t id = 0;
    explicit operator bool() const { return handle && id != 0; }
};

std::uint64_t RegisterFrame(void* address);
void UnregisterFrame(void* address);
bool FrameAlive(const FrameRef& frame);
// Resumes the frame if it still exists. Main thread only.
void ResumeFrame(const FrameRef& frame);
FrameRef CurrentFrameRef(std::coroutine_handle<> h);
// Destroys every suspended task frame (at shutdown).
void DestroyAllFrames();
std::size_t LiveFrameCount();

}  // namespace engine::detail
