/*
 * Turns committed frames into numbered JPEG files in a hidden folder and gives that folder its
 * final name in FinishWriting. One mutex guards the state that changes, so frames from several
 * threads are encoded one after another and numbered in the order they get the lock. A frame that
 * cannot be written does not throw to the committer: the first failure is kept in error_, stops
 * further frames and comes out through the Task of FinishWriting.
 */
#include "engine/media/JpegSequenceRecorder.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/media/ImageFile.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/MediaError.h"
#include "engine/media/MovieRecorder.h"
#include "engine/storage/DataFolders.h"

namespace engine::media {
namespace {

// Tries the plain name, then the name with _2, _3 and so on, until neither the folder nor its
// hidden .part folder exists. The error_code form of exists answers false on an error, which ends
// the search instead of throwing.
std::filesystem::path DefaultFolder() {
    const auto root = DataFolders::PersistentDataPath();
    const std::string name = MovieRecorder::RecordingName(std::chrono::system_clock::now());
    std::filesystem::path path = root / name;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec) ||
                    std::filesystem::exists(root / ("." + path.filename().string() + ".part"), ec);
         ++n)
        path = root / fmt::format("{}_{}", name, n);
    return path;
}

// The co_return is never reached, but it makes this a coroutine, so the exception goes into the
// Task instead of out of the call. The text is taken by value because the coroutine keeps its own
// copy.
Task<std::filesystem::path> Failed(std::string why) {
    throw MediaError(std::move(why));
    co_return std::filesystem::path();
}

}  // namespace

JpegSequenceRecorder::JpegSequenceRecorder(int width, int height, std::filesystem::path outputFolder,
                                           int quality)
    : width_(width), height_(height), quality_(quality), outputFolder_(std::move(outputFolder)) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a JPEG sequence needs a positive size");
    if (outputFolder_.empty()) outputFolder_ = DefaultFolder();
    outputFolder_ = std::filesystem::absolute(outputFolder_);
    // "/data/run" is built as "/data/.run.part": the same parent folder, so the final step is a
    // plain rename and not a copy.
    temporaryFolder_ = outputFolder_.parent_path() / ("." + outputFolder_.filename().string() + ".part");
}

JpegSequenceRecorder::~JpegSequenceRecorder() {
    std::lock_guard lock(mutex_);
    if (!finished_) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryFolder_, ec);
    }
}

std::filesystem::path JpegSequenceRecorder::FramePath(const std::filesystem::path& folder, int number) {
    return folder / fmt::format("{}.jpg", number);
}

int JpegSequenceRecorder::FramesWritten() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

void JpegSequenceRecorder::CommitFrame(std::vector<std::uint8_t> pixels, int width, int height, int channels,
                                       double) {
    std::lock_guard lock(mutex_);
    if (finished_ || !error_.empty()) return;
    try {
        if (width != width_ || height != height_)
            throw MediaError(
                fmt::format("a frame of {} x {} in a sequence of {} x {}", width, height, width_, height_));
        // The folder is made with the first frame. Clearing it first keeps frames of an earlier
        // recording with higher numbers out of this one.
        if (frames_ == 0) {
            std::error_code ec;
            std::filesystem::remove_all(temporaryFolder_, ec);
            if (!DataFolders::EnsurePrivateDirectory(temporaryFolder_))
                throw MediaError("cannot make the folder " + temporaryFolder_.string());
        }
        auto bytes = JpegCodec::Encode(width, height, channels, pixels, quality_);
        ImageFile::WriteBytes(FramePath(temporaryFolder_, frames_ + 1), bytes);
        // Counted after the write, so a frame that fails does not use up its number.
        ++frames_;
    } catch (const std::exception& e) {
        error_ = e.what();
        std::error_code ec;
        std::filesystem::remove_all(temporaryFolder_, ec);
    }
}

Task<std::filesystem::path> JpegSequenceRecorder::FinishWriting() {
    std::lock_guard lock(mutex_);
    // The first call decides the result; later calls must not rename or remove anything again.
    if (result_) return *result_;
    finished_ = true;
    std::error_code ec;
    if (error_.empty() && frames_ == 0) error_ = "no frame was recorded";
    if (error_.empty()) {
        std::filesystem::rename(temporaryFolder_, outputFolder_, ec);
        if (ec) error_ = "cannot move the frames to " + outputFolder_.string() + ": " + ec.message();
    }
    if (!error_.empty()) {
        std::filesystem::remove_all(temporaryFolder_, ec);
        Log::Warning("the frames {} were not written: {}", outputFolder_.string(), error_);
        result_ = Failed("the frames could not be written: " + error_);
    } else {
        result_ = FromResult(outputFolder_);
    }
    return *result_;
}

}  // namespace engine::media
