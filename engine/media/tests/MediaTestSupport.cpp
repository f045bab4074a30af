/*
 * Gives the media tests a view of a movie that does not depend on the recorder, plus small helpers
 * for pixels, files and a simulated full disk. ProbeMovie opens the file, sets up decoders for the
 * first usable video and audio streams, feeds them packet by packet and finally flushes them,
 * collecting pictures, times and sample counts in one MovieProbe. The size limit works on the
 * whole process, so it affects every thread that writes a file while it is in force.
 */
#include "MediaTestSupport.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine::media::testing {
namespace {

// Frees the codec context on every way out of ProbeMovie, including exceptions. A context that was
// never allocated stays null, which avcodec_free_context accepts.
struct Decoder {
    AVCodecContext* codec = nullptr;
    ~Decoder() { avcodec_free_context(&codec); }
};

}  // namespace

// Rows are packed without padding, so at width 64 pixel (2, 1) starts at byte (64 + 2) * 3 = 198.
// x must be below width: at() checks the final byte index, not the column.
std::array<int, 3> MovieProbe::Pixel(std::size_t frame, int x, int y) const {
    const auto& rgb = framesRgb.at(frame);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
}

MovieProbe ProbeMovie(const std::filesystem::path& file) {
    MovieProbe probe;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("libavformat cannot open " + file.string());
    // Declared after the open succeeded, because a failed avformat_open_input frees the context
    // itself. It stands before the decoders, so they are destroyed first.
    struct CloseFormat {
        AVFormatContext*& f;
        ~CloseFormat() { avformat_close_input(&f); }
    } closeFormat{format};
    if (avformat_find_stream_info(format, nullptr) < 0) throw std::runtime_error("no stream info");
    probe.container = format->iformat->name;

    int videoIndex = -1, audioIndex = -1;
    Decoder video, audio;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* st = format->streams[i];
        const AVCodec* dec = avcodec_find_decoder(st->codecpar->codec_id);
        // A stream without a decoder is passed over; if it was the sole video stream, the check
        // after the loop throws.
        if (!dec) continue;
        Decoder* target = nullptr;
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
            videoIndex = static_cast<int>(i);
            target = &video;
            probe.videoCodec = dec->name;
            probe.width = st->codecpar->width;
            probe.height = st->codecpar->height;
            // Stream durations count in units of the time base: 90,000 units of 1/90,000 second
            // make 1 second.
            probe.videoDuration = static_cast<double>(st->duration) * av_q2d(st->time_base);
        } else if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
            audioIndex = static_cast<int>(i);
            target = &audio;
            probe.hasAudio = true;
            probe.audioCodec = dec->name;
            probe.audioSampleRate = st->codecpar->sample_rate;
            probe.audioChannels = st->codecpar->ch_layout.nb_channels;
            probe.audioDuration = static_cast<double>(st->duration) * av_q2d(st->time_base);
        }
        if (!target) continue;
        target->codec = avcodec_alloc_context3(dec);
        // Must come before opening: H.264 and AAC in MP4 keep setup data in the stream parameters
        // rather than in the packets.
        avcodec_parameters_to_context(target->codec, st->codecpar);
        if (avcodec_open2(target->codec, dec, nullptr) < 0) throw std::runtime_error("cannot open a decoder");
    }
    if (videoIndex < 0) throw std::runtime_error("no video stream");

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    const AVStream* vs = format->streams[videoIndex];
    // Takes out everything the decoder has ready. One packet may yield no frame or several, so
    // this loops until the decoder asks for more input or reports its end.
    auto receive = [&](Decoder& d, bool isVideo) {
        while (avcodec_receive_frame(d.codec, frame) == 0) {
            if (isVideo) {
                ++probe.decodedFrames;
                if (frame->key_frame) ++probe.keyFrames;
                probe.frameTimes.push_back(static_cast<double>(frame->best_effort_timestamp) *
                                           av_q2d(vs->time_base));
                // Source and target sizes are equal, so this converts colours without scaling. The
                // context is reused until the size or pixel format changes.
                sws = sws_getCachedContext(
                    sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                    frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
                // Room for swscale's writes past the end of the last row.
                const std::size_t size = static_cast<std::size_t>(frame->width * frame->height * 3);
                std::vector<std::uint8_t> rgb(size + 256);
                std::uint8_t* planes[1] = {rgb.data()};
                int strides[1] = {frame->width * 3};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
                // Cuts the spare room off again, leaving exactly width * height * 3 bytes per
                // picture.
                rgb.resize(size);
                probe.framesRgb.push_back(std::move(rgb));
            } else {
                probe.decodedAudioSamples += frame->nb_samples;
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            avcodec_send_packet(video.codec, packet);
            receive(video, true);
        } else if (packet->stream_index == audioIndex) {
            avcodec_send_packet(audio.codec, packet);
            receive(audio, false);
        }
        av_packet_unref(packet);
    }
    // A null packet puts the decoder into draining mode. Without it, frames held back for
    // reordering would be missing from the counts.
    avcodec_send_packet(video.codec, nullptr);
    receive(video, true);
    // Null when the movie has no sound.
    if (audio.codec) {
        avcodec_send_packet(audio.codec, nullptr);
        receive(audio, false);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    return probe;
}

std::vector<std::uint8_t> SolidRgba(int width, int height, std::array<std::uint8_t, 3> rgb) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = rgb[0];
        pixels[i + 1] = rgb[1];
        pixels[i + 2] = rgb[2];
        pixels[i + 3] = 255;
    }
    return pixels;
}

// The tolerance applies to each channel by itself and is inclusive: with 16, a difference of 16
// passes and 17 does not.
bool Near(const std::array<int, 3>& actual, const std::array<int, 3>& expected, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(actual[static_cast<std::size_t>(c)] - expected[static_cast<std::size_t>(c)]) > tolerance)
            return false;
    return true;
}

// A file that cannot be opened gives an empty vector, not an exception. The stream buffer
// iterators read raw bytes, so whitespace is kept.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long bytes) {
    // Ignored before the limit is lowered, since the default action of SIGXFSZ ends the process.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    oldSoft_ = limit.rlim_cur;
    // The hard limit is left alone, which is what allows the destructor to raise the soft limit
    // again without privileges.
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

// Undoes the constructor in reverse: the limit goes back up first, so the old handler is not in
// place while writes can still hit the lowered limit.
ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldSoft_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, oldHandler_);
}

}  // namespace engine::media::testing
