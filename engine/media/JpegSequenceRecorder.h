#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/media/MediaRecorder.h"

namespace engine::media {

// Records frames as a folder of numbered JPEG files ("1.jpg", "2.jpg", ...
// in the order they are committed). Each frame is encoded on the thread that
// commits it. The folder is built under a hidden temporary name and renamed
// when finished, so a failed recording leaves nothing under the final name.
class JpegSequenceRecorder : public MediaRecorder {
public:
    // outputFolder empty: "<persistent data>/recording_yyyy_MM_dd_HH_mm_ss_fff"
    // (local time, made unique). Frames of another size are refused.
    JpegSequenceRecorder(int width, int height, std::filesystem::path outputFolder = {}, int quality = 90);
    ~JpegSequenceRecorder() override;

    void CommitFrame(std::vector<std::uint8_t> pixels, int width, int height, int channels,
                     double timestampSeconds) override;
    void CommitSamples(std::span<const float>, double) override {}
    // The folder; fails with MediaError when a frame could not be written or none was committed.
    Task<std::filesystem::path> FinishWriting() override;

    const std::filesystem::path& OutputFolder() const { return outputFolder_; }
    int FramesWritten() const;
    // The file of frame `number` (from 1) inside a finished folder.
    static std::filesystem::path FramePath(const std::filesystem::path& folder, int number);

private:
    int width_, height_, quality_;
    std::filesystem::path outputFolder_;
    std::filesystem::path temporaryFolder_;
    mutable std::mutex mutex_;
    int frames_ = 0;
    bool finished_ = false;
    std::string error_;
    std::optional<Task<std::filesystem::path>> result_;
};

}  // namespace engine::media
