/*
 * Measures the sound of a movie by decoding it in full: it opens the container, notes the video
 * length, then feeds the audio packets to a decoder and sums the squares of the samples. A file
 * without usable audio returns early with only the video length filled in.
 */
#include "app/shooting/capture/tests/SoundProbe.h"

#include <cmath>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/samplefmt.h>
}

namespace capturetest {

SoundProbe ProbeSound(const std::filesystem::path& file) {
    SoundProbe probe;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + file.string());
    // Closes the file on every later exit, including exceptions. It is not needed before this
    // point, as a failed open leaves nothing to close.
    struct Closer {
        AVFormatContext** f;
        ~Closer() { avformat_close_input(f); }
    } closeFormat{&format};
    if (avformat_find_stream_info(format, nullptr) < 0) throw std::runtime_error("no stream info");
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
        const AVStream* s = format->streams[video];
        // The duration counts time_base units: 90000 units of 1/30000 s make 3 s.
        probe.videoSeconds = s->duration * av_q2d(s->time_base);
    }
    const AVCodec* codec = nullptr;
    const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (audio < 0 || !codec) return probe;
    probe.hasAudio = true;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    struct ContextFree {
        AVCodecContext** c;
        ~ContextFree() { avcodec_free_context(c); }
    } freeContext{&context};
    avcodec_parameters_to_context(context, format->streams[audio]->codecpar);
    if (avcodec_open2(context, codec, nullptr) < 0) throw std::runtime_error("cannot open the sound decoder");
    probe.sampleRate = context->sample_rate;
    probe.channels = context->ch_layout.nb_channels;

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double squares = 0;
    long long count = 0;
    // One packet may yield no frame or several, so frames are taken until the decoder has none
    // ready.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            const auto fmt = static_cast<AVSampleFormat>(frame->format);
            const int channels = frame->ch_layout.nb_channels;
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < frame->nb_samples; ++i) {
                    // Planar data has one array per channel; interleaved data has one in all,
                    // where stereo sample 3 of channel 1 sits at 3 * 2 + 1 = 7.
                    double v = 0;
                    if (fmt == AV_SAMPLE_FMT_FLTP)
                        v = reinterpret_cast<const float*>(frame->extended_data[c])[i];
                    else if (fmt == AV_SAMPLE_FMT_FLT)
                        v = reinterpret_cast<const float*>(frame->extended_data[0])[i * channels + c];
                    squares += v * v;
                    ++count;
                }
            // Counted per channel: a stereo frame of 1024 adds 1024 here but 2048 to `count`.
            probe.samples += frame->nb_samples;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == audio && avcodec_send_packet(context, packet) == 0) drain();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended, which releases the frames it still
    // holds.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    probe.rms = count ? std::sqrt(squares / static_cast<double>(count)) : 0;
    return probe;
}

}  // namespace capturetest
