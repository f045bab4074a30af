/*
 * Encodes pictures and sound with FFmpeg into one MP4 file. The constructor creates the file,
 * opens the encoders and writes the header; after that, pixels are converted to YUV and sent to
 * the H.264 encoder, while samples collect per channel until they fill an AAC frame. After each
 * send, Drain moves the finished packets into the file. Finish must come last, as it flushes both
 * encoders and writes the trailer. There is no locking here, so calls must not overlap. Errors
 * from FFmpeg surface as MediaError through Check.
 */
#include "engine/media/Mp4Encoder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/media/FfmpegLog.h"
#include "engine/media/MediaError.h"

namespace engine::media {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg reports errors as negative codes; zero and positive results pass.
void Check(int code, const char* what) {
    if (code < 0) throw MediaError(std::string(what) + ": " + AvError(code));
}

}  // namespace

// Owns the FFmpeg objects. Since it is a complete member before the constructor's body runs, a
// throw halfway through still frees what was made so far; the free functions accept the pointers
// that are still null. The streams belong to format and are freed with it.
struct Mp4Encoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* videoFrame = nullptr;
    AVFrame* audioFrame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool headerWritten = false;
    // Samples waiting for a whole encoder frame, one buffer per channel.
    std::vector<std::vector<float>> pendingAudio;

    ~State() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&videoFrame);
        av_frame_free(&audioFrame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Moves every packet the encoder has ready into the file.
    void Drain(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            int rc = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input, EOF that it is fully flushed; neither is
            // an error. Reading until one of them also leaves the encoder ready to accept the next
            // frame.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            Check(rc, "encoding failed");
            // One tick of the video time base is one picture, 1/30 s at 30 frames a second.
            if (packet->duration == 0 && codec == video) packet->duration = 1;
            // The muxer may choose another stream time base when the header is written, so times
            // are converted here rather than assumed equal.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            // Checked after the unref, so the shared packet is empty again even when this throws.
            Check(rc, "writing the movie failed");
        }
    }
};

Mp4Encoder::Mp4Encoder(const std::filesystem::path& path, const MovieSettings& settings)
    : settings_(settings), state_(std::make_unique<State>()) {
    FfmpegLog::Install();
    if (auto problem = settings.Problem(); !problem.empty()) throw MediaError(problem);
    State& s = *state_;
    const std::string file = path.string();

    // The file is made here, private and new, so libavformat's open only
    // truncates what we created and never follows someone else's file.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw MediaError("cannot create " + file + ": " + std::strerror(errno));
    ::close(fd);

    Check(avformat_alloc_output_context2(&s.format, nullptr, "mp4", file.c_str()), "no MP4 muxer");

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) throw MediaError("no H.264 encoder is installed");
    s.videoStream = avformat_new_stream(s.format, nullptr);
    s.video = avcodec_alloc_context3(h264);
    s.packet = av_packet_alloc();
    if (!s.videoStream || !s.video || !s.packet) throw MediaError("out of memory");
    s.video->width = settings.width;
    s.video->height = settings.height;
    s.video->time_base = AVRational{1, settings.frameRate};
    s.video->framerate = AVRational{settings.frameRate, 1};
    s.video->pix_fmt = AV_PIX_FMT_YUV420P;
    s.video->bit_rate = settings.videoBitRate;
    // Seconds become a count of pictures: 2.0 s at 30 a second gives 60. A very short interval
    // that rounds to 0 becomes 1, making every picture a key frame.
    s.video->gop_size =
        std::max(1, static_cast<int>(std::lround(settings.keyframeIntervalSeconds * settings.frameRate)));
    // What swscale's default conversion produces: BT.601 in limited range.
    s.video->colorspace = AVCOL_SPC_SMPTE170M;
    s.video->color_range = AVCOL_RANGE_MPEG;
    // MP4 keeps the codec's setup data in its header, not in the stream. The flag has to be set
    // before avcodec_open2, which produces that data.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::strcmp(h264->name, "libx264") == 0) {
        // Keeps up with 1080 x 1920 at 30 frames a second on a busy 8-core machine.
        av_opt_set(s.video->priv_data, "preset", "superfast", 0);
    }
    Check(avcodec_open2(s.video, h264, nullptr), "cannot start the H.264 encoder");
    // Copied after the encoder is open, because only then is the setup data filled in.
    Check(avcodec_parameters_from_context(s.videoStream->codecpar, s.video), "video parameters");
    s.videoStream->time_base = s.video->time_base;
    s.videoStream->avg_frame_rate = s.video->framerate;

    if (settings.HasAudio()) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac) throw MediaError("no AAC encoder is installed");
        s.audioStream = avformat_new_stream(s.format, nullptr);
        s.audio = avcodec_alloc_context3(aac);
        if (!s.audioStream || !s.audio) throw MediaError("out of memory");
        s.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        s.audio->sample_rate = settings.audioSampleRate;
        av_channel_layout_default(&s.audio->ch_layout, settings.audioChannelCount);
        s.audio->bit_rate = settings.audioBitRate;
        s.audio->time_base = AVRational{1, settings.audioSampleRate};
        if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(s.audio, aac, nullptr), "cannot start the AAC encoder");
        Check(avcodec_parameters_from_context(s.audioStream->codecpar, s.audio), "audio parameters");
        s.audioStream->time_base = s.audio->time_base;
        s.pendingAudio.resize(static_cast<std::size_t>(settings.audioChannelCount));
    }

    // Both streams must exist by now, as the header describes them and none can be added later.
    Check(avio_open(&s.format->pb, file.c_str(), AVIO_FLAG_WRITE), "cannot open the movie file");
    AVDictionary* options = nullptr;
    // Has the trailer step move the index to the front of the file, so playback can begin before
    // the whole file is loaded.
    av_dict_set(&options, "movflags", "+faststart", 0);
    int rc = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    // Checked only after the dictionary is freed, so a throw does not leak it.
    Check(rc, "cannot write the movie header");
    s.headerWritten = true;

    s.videoFrame = av_frame_alloc();
    if (!s.videoFrame) throw MediaError("out of memory");
    s.videoFrame->format = AV_PIX_FMT_YUV420P;
    s.videoFrame->width = settings.width;
    s.videoFrame->height = settings.height;
    s.videoFrame->colorspace = s.video->colorspace;
    s.videoFrame->color_range = s.video->color_range;
    Check(av_frame_get_buffer(s.videoFrame, 0), "video frame");
}

Mp4Encoder::~Mp4Encoder() = default;

// Returns false for a picture slot that is already taken or past, without encoding anything. A
// frame of another size is scaled to the movie's size, which stretches it when the proportions
// differ.
bool Mp4Encoder::WriteVideoFrame(std::span<const std::uint8_t> pixels, int width, int height, int channels,
                                 std::int64_t frameIndex) {
    if (finished_) throw MediaError("the movie is already finished");
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(channels))
        throw MediaError("the frame's pixels do not match its size");
    if (frameIndex <= lastFrameIndex_) return false;
    State& s = *state_;
    // Keeps the current converter while size and format stay the same, and replaces it when they
    // change.
    s.scaler = sws_getCachedContext(
        s.scaler, width, height, channels == 4 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24, settings_.width,
        settings_.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) throw MediaError("cannot convert the frame");
    // The encoder may still hold the previous picture's buffer; this gives the frame a new one in
    // that case instead of overwriting it.
    Check(av_frame_make_writable(s.videoFrame), "video frame");
    const std::uint8_t* source[1] = {pixels.data()};
    const int stride[1] = {width * channels};
    sws_scale(s.scaler, source, stride, 0, height, s.videoFrame->data, s.videoFrame->linesize);
    s.videoFrame->pts = frameIndex;
    s.videoFrame->pkt_duration = 1;
    Check(avcodec_send_frame(s.video, s.videoFrame), "encoding failed");
    s.Drain(s.video, s.videoStream);
    // Moved on only after the picture was encoded, so a failed call does not take the slot.
    lastFrameIndex_ = frameIndex;
    ++videoFrames_;
    return true;
}

// Splits interleaved samples into one buffer per channel: L0 R0 L1 R1 becomes L0 L1 and R0 R1. A
// remainder that does not fill all channels is ignored, so 5 floats in stereo count as 2 samples
// per channel.
void Mp4Encoder::WriteAudioSamples(std::span<const float> interleaved) {
    if (finished_) throw MediaError("the movie is already finished");
    State& s = *state_;
    if (!s.audio) return;
    const std::size_t channels = s.pendingAudio.size();
    const std::size_t frames = interleaved.size() / channels;
    for (std::size_t c = 0; c < channels; ++c) {
        auto& buffer = s.pendingAudio[c];
        buffer.reserve(buffer.size() + frames);
        for (std::size_t i = 0; i < frames; ++i) buffer.push_back(interleaved[i * channels + c]);
    }
    EncodeAudioFrames(false);
}

// Counts samples per channel, both encoded and waiting: 2048 encoded and 452 pending give 2500.
// MovieRecorder measures gaps against this. It is 0 without a sound track.
std::int64_t Mp4Encoder::AudioPosition() const {
    const auto& pending = state_->pendingAudio;
    return audioSamples_ + (pending.empty() ? 0 : static_cast<std::int64_t>(pending[0].size()));
}

// Call it only with a sound track, as it uses s.audio and the first buffer untested. With a frame
// size of 1024, 2500 pending samples make two frames and leave 452; with flush those go out too,
// followed by 572 zeros.
void Mp4Encoder::EncodeAudioFrames(bool flush) {
    State& s = *state_;
    const int frameSize = s.audio->frame_size > 0 ? s.audio->frame_size : 1024;
    for (;;) {
        const std::size_t pending = s.pendingAudio[0].size();
        if (pending == 0 || (!flush && pending < static_cast<std::size_t>(frameSize))) return;
        const int count =
            static_cast<int>(std::min<std::size_t>(pending, static_cast<std::size_t>(frameSize)));
        if (!s.audioFrame) s.audioFrame = av_frame_alloc();
        if (!s.audioFrame) throw MediaError("out of memory");
        // Drops the old buffer and also resets the fields, so format, rate and layout have to be
        // set again for each frame.
        av_frame_unref(s.audioFrame);
        s.audioFrame->format = s.audio->sample_fmt;
        s.audioFrame->sample_rate = s.audio->sample_rate;
        s.audioFrame->nb_samples = frameSize;  // a short last frame is padded with silence
        Check(av_channel_layout_copy(&s.audioFrame->ch_layout, &s.audio->ch_layout), "audio layout");
        Check(av_frame_get_buffer(s.audioFrame, 0), "audio frame");
        for (std::size_t c = 0; c < s.pendingAudio.size(); ++c) {
            auto* out = reinterpret_cast<float*>(s.audioFrame->data[c]);
            auto& buffer = s.pendingAudio[c];
            std::copy(buffer.begin(), buffer.begin() + count, out);
            std::fill(out + count, out + frameSize, 0.0f);
            buffer.erase(buffer.begin(), buffer.begin() + count);
        }
        // The start time is the number of samples before this frame. Only real samples are added
        // afterwards, not the padding.
        s.audioFrame->pts = audioSamples_;
        audioSamples_ += count;
        Check(avcodec_send_frame(s.audio, s.audioFrame), "audio encoding failed");
        s.Drain(s.audio, s.audioStream);
    }
}

void Mp4Encoder::Finish() {
    if (finished_) return;
    // Set before the work, so a second call returns at once, even after a failure, and later
    // writes are refused.
    finished_ = true;
    State& s = *state_;
    if (s.audio) {
        EncodeAudioFrames(true);
        // A null frame tells the encoder that the input has ended, so the next Drain also gets the
        // packets it was holding back.
        Check(avcodec_send_frame(s.audio, nullptr), "audio encoding failed");
        s.Drain(s.audio, s.audioStream);
    }
    Check(avcodec_send_frame(s.video, nullptr), "encoding failed");
    s.Drain(s.video, s.videoStream);
    Check(av_write_trailer(s.format), "cannot finish the movie file");
    // Closing writes out the last buffered bytes, so its result counts as well. It also sets pb to
    // null, which keeps the destructor of State from closing it again.
    Check(avio_closep(&s.format->pb), "cannot close the movie file");
}

}  // namespace engine::media
