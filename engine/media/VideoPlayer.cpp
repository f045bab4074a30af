#include "engine/media/VideoPlayer.h"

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
    if (hook_ != 0)
        if (auto* app = Application::CurrentOrNull()) app->RemoveHook(hook_);
}

bool VideoPlayer::Open(const std::filesystem::path& file, std::string* error) {
    playing_ = false;
    time_ = 0;
    framesShown_ = 0;
    havePending_ = false;
    decoder_.reset();
    try {
        auto decoder = std::make_unique<VideoDecoder>(file);
        if (!texture_ || texture_->Width() != decoder->Width() || texture_->Height() != decoder->Height()) {
            texture_ = std::make_unique<Texture>(decoder->Width(), decoder->Height(), TextureFormat::RGBA8);
            texture_->SetName("VideoPlayer");
        }
        decoder_ = std::move(decoder);
        if (!ShowNext()) throw MediaError("the movie " + file.string() + " has no picture");
        return true;
    } catch (const std::exception& e) {
        decoder_.reset();
        if (error) *error = e.what();
        Log::Warning("cannot play {}: {}", file.string(), e.what());
        return false;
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
        decoder_->Rewind();
        time_ = 0;
        havePending_ = false;
        ShowNext();
    } catch (const std::exception& e) {
        Log::Warning("cannot rewind the movie: {}", e.what());
    }
}

bool VideoPlayer::ShowNext() {
    if (!havePending_ && !decoder_->ReadFrame(frame_)) return false;
    havePending_ = false;
    if (frame_.width == texture_->Width() && frame_.height == texture_->Height()) {
        auto target = texture_->MutablePixels();
        std::copy(frame_.pixels.begin(), frame_.pixels.end(), target.begin());
    }
    ++framesShown_;
    return true;
}

void VideoPlayer::Finish() {
    if (loop_) {
        decoder_->Rewind();
        time_ = 0;
        havePending_ = false;
        ShowNext();
        return;
    }
    playing_ = false;
    if (finished_) finished_();
}

void VideoPlayer::Advance(double seconds) {
    if (!decoder_) return;
    time_ += seconds;
    try {
        // Every picture whose time has come goes into the texture, so the last one stays.
        for (;;) {
            if (!havePending_) {
                if (!decoder_->ReadFrame(frame_)) {
                    if (time_ >= Duration()) Finish();
                    return;
                }
                havePending_ = true;
            }
            if (frame_.time > time_ + 1e-6) break;
            ShowNext();
        }
    } catch (const std::exception& e) {
        Log::Warning("the movie stopped: {}", e.what());
        playing_ = false;
    }
}

}  // namespace engine::media
