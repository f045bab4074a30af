/*
 * Tests the settings rule by rule and returns the message of the first one broken, or empty text.
 * MovieRecorder and Mp4Encoder both call it before using the settings, so their arithmetic can
 * rely on these ranges.
 */
#include "engine/media/MovieSettings.h"

namespace engine::media {

std::string MovieSettings::Problem() const {
    if (width <= 0 || height <= 0) return "the video size must be positive";
    if (width % 2 != 0 || height % 2 != 0) return "the video width and height must be even";
    if (width > 8192 || height > 8192) return "the video is larger than 8192 pixels a side";
    if (frameRate <= 0 || frameRate > 240) return "the frame rate must be 1 to 240";
    if (videoBitRate <= 0) return "the video bit rate must be positive";
    // Written as a negated comparison so that NaN is refused too.
    if (!(keyframeIntervalSeconds > 0)) return "the key-frame interval must be positive";
    if (audioSampleRate < 0 || audioChannelCount < 0) return "the audio settings must not be negative";
    // A rate without channels, or the reverse, passes as a video without sound.
    if (HasAudio()) {
        if (audioChannelCount > 2) return "the sound track has one or two channels";
        if (audioSampleRate < 8000 || audioSampleRate > 96000)
            return "the audio sample rate must be 8000 to 96000";
        if (audioBitRate <= 0) return "the audio bit rate must be positive";
    }
    return {};
}

}  // namespace engine::media
