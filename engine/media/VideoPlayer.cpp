/*
 * Plays a movie into a texture. A worker thread decodes ahead into ready_, while an update hook
 * moves the clock on and shows the pictures that are due; used buffers return to the worker
 * through spare_. mutex_ guards both queues and the stop, end and error state, and changed_ wakes
 * either side. A running worker has decoder_ to itself, so StopWorker must come before anything
 * else that uses or replaces the decoder.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/MediaError.h"
#include "engine/ui/Texture.h"

namespace engine::media {

VideoPlayer::VideoPlayer() {
    if (auto* app = Application::CurrentOrNull())
        hook_ = app->AddHook(Phase::Update, 50, [this] {
            if (playing_) Advance(Time::UnscaledDeltaTime());
        });
}

VideoPlayer::~VideoPlayer() {
    StopWorker();
    // The hook captures this, so it must not outlive the player; 0 means none was added.
    if (hook_ != 0)
        if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
}

bool VideoPlayer::Open(const std::filesystem::path& file, std::string* error) {
    StopWorker();
    playing_ = false;
    decoder_.reset();
    try {
        auto decoder = std::make_unique<VideoDecoder>(file);
        // A texture of the right size is kept; otherwise a new object replaces it.
        if (!texture_ || texture_->Width() != decoder->Width() || texture_->Height() != decoder->Height()) {
            texture_ = std::make_unique<Texture>(decoder->Width(), decoder->Height(), TextureFormat::RGBA8);
            texture_->SetName("VideoPlayer");
        }
        decoder_ = std::move(decoder);
        framesShown_ = 0;
        Restart();
        return true;
    } catch (const std::exception& e) {
        StopWorker();
        decoder_.reset();
        if (error) *error = e.what();
        Log::Warning("cannot play {}: {}", file.string(), e.what());
        return false;
    }
}

// Expects a stopped worker and a decoder at its start. The first picture is decoded here, on the
// calling thread, so it is visible before Play; only then does the worker take over the decoder.
// Throws, and the callers catch.
void VideoPlayer::Restart() {
    time_ = 0;
    VideoDecoder::Frame first;
    if (!decoder_->ReadFrame(first)) throw MediaError("the movie has no picture");
    Show(first);
    StartWorker();
}

void VideoPlayer::StartWorker() {
    {
        std::lock_guard lock(mutex_);
        ready_.clear();
        // StopWorker leaves this true, and a new worker would end at once.
        stopWorker_ = false;
        ended_ = false;
        error_.clear();
    }
    worker_ = std::thread([this] { DecodeLoop(); });
}

void VideoPlayer::StopWorker() {
    // A worker that has reached the end of the movie is still joinable and must be joined before
    // worker_ is assigned again.
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopWorker_ = true;
    }
    changed_.notify_all();
    worker_.join();
    std::lock_guard lock(mutex_);
    // Only after the join: a worker caught in the middle of decoding still adds its picture to
    // ready_.
    for (auto& frame : ready_) spare_.push_back(std::move(frame));
    ready_.clear();
}

void VideoPlayer::DecodeLoop() {
    for (;;) {
        VideoDecoder::Frame frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopWorker_ || ready_.size() < kFramesAhead; });
            if (stopWorker_) return;
            if (!spare_.empty()) {
                frame = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        bool got = false;
        std::string error;
        try {
            // Decodes without the lock, so Advance can take pictures meanwhile.
            got = decoder_->ReadFrame(frame);
        } catch (const std::exception& e) {
            // An exception leaving the thread would end the program, so its text is passed to
            // Advance instead.
            error = e.what();
        }
        {
            std::lock_guard lock(mutex_);
            if (got) {
                ready_.push_back(std::move(frame));
            } else {
                ended_ = true;
                error_ = error;
            }
        }
        changed_.notify_all();
        if (!got) return;
    }
}

void VideoPlayer::Play() {
    if (!decoder_) return;
    playing_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    if (!decoder_) return;
    try {
        StopWorker();
        decoder_->Rewind();
        Restart();
    } catch (const std::exception& e) {
        Log::Warning("cannot rewind the movie: {}", e.what());
    }
}

void VideoPlayer::Show(const VideoDecoder::Frame& frame) {
    // The copy has no bound of its own and relies on equal sizes; a picture of another size is
    // counted but not copied.
    if (frame.width == texture_->Width() && frame.height == texture_->Height()) {
        auto target = texture_->MutablePixels();
        std::copy(frame.pixels.begin(), frame.pixels.end(), target.begin());
    }
    ++framesShown_;
}

// Advance calls this with the lock released, because StopWorker and StartWorker lock mutex_
// themselves.
void VideoPlayer::Finish() {
    if (loop_) {
        try {
            StopWorker();
            decoder_->Rewind();
            Restart();
        } catch (const std::exception& e) {
            Log::Warning("cannot play the movie again: {}", e.what());
            playing_ = false;
        }
        return;
    }
    playing_ = false;
    if (finished_) finished_();
}

void VideoPlayer::Advance(double seconds) {
    if (!decoder_ || !worker_.joinable()) return;
    time_ += seconds;
    for (;;) {
        std::unique_lock lock(mutex_);
        // The next picture decides whether anything is due, so wait for it (the decoder is
        // normally frames ahead, and this does not wait at all).
        changed_.wait(lock, [&] { return !ready_.empty() || ended_; });
        if (!ready_.empty()) {
            // With time_ at 0.10 and pictures at 0.04, 0.08 and 0.12, the first two are shown in
            // turn and the third waits. The small tolerance absorbs rounding in the summed time.
            if (ready_.front().time > time_ + 1e-6) return;
            VideoDecoder::Frame frame = std::move(ready_.front());
            ready_.pop_front();
            // Copying into the texture happens unlocked, so the worker can already fill the free
            // place.
            lock.unlock();
            changed_.notify_all();
            Show(frame);
            lock.lock();
            spare_.push_back(std::move(frame));
            continue;
        }
        // Reached only when ready_ is empty and the worker has ended, so pictures decoded before
        // an error are still shown.
        const std::string error = error_;
        lock.unlock();
        if (!error.empty()) {
            Log::Warning("the movie stopped: {}", error);
            playing_ = false;
            return;
        }
        // The last picture stays up for its time: if it starts at 9.96 s in a 10 s movie, the end
        // comes at 10 s.
        if (time_ + 1e-6 >= Duration()) Finish();
        return;
    }
}

}  // namespace engine::media
