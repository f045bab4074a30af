/*
 * Opens a movie, picks its best video stream and delivers it picture by picture as RGBA. ReadFrame
 * asks the codec first and feeds it packets only when it wants more; after the last packet it
 * drains the pictures still held inside. State owns the FFmpeg objects and the two end flags,
 * which Rewind clears after seeking so that reading can begin again.
 */
#include "engine/media/VideoDecoder.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "engine/media/FfmpegLog.h"
#include "engine/media/MediaError.h"

namespace engine::media {
namespace {

// Spare bytes behind the last row, room for 64 RGBA pixels.
constexpr std::size_t kScalerSlack = 256;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// The pointers start as null, which the FFmpeg free functions accept, so the destructor also
// cleans up after a constructor that threw halfway.
struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    // Set once the null packet has been sent; no packet may follow it until the codec is flushed.
    bool flushing = false;
    // Set when the codec is drained; ReadFrame then returns false until Rewind.
    bool ended = false;

    ~State() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder(const std::filesystem::path& file) : state_(std::make_unique<State>()) {
    FfmpegLog::Install();
    State& s = *state_;
    int rc = avformat_open_input(&s.format, file.c_str(), nullptr, nullptr);
    if (rc < 0) throw MediaError("cannot open the movie " + file.string() + ": " + AvError(rc));
    rc = avformat_find_stream_info(s.format, nullptr);
    if (rc < 0) throw MediaError("cannot read the movie " + file.string() + ": " + AvError(rc));
    const AVCodec* decoder = nullptr;
    // The two -1 values leave the choice of stream open and tie it to no other stream; the
    // matching decoder comes back through the pointer.
    s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder)
        throw MediaError("the movie " + file.string() + " has no video it can play");
    AVStream* stream = s.format->streams[s.stream];
    s.codec = avcodec_alloc_context3(decoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.codec || !s.frame || !s.packet) throw MediaError("out of memory");
    // Must come before avcodec_open2: many codecs need the size and setup data that the container
    // carries.
    rc = avcodec_parameters_to_context(s.codec, stream->codecpar);
    if (rc >= 0) rc = avcodec_open2(s.codec, decoder, nullptr);
    if (rc < 0) throw MediaError("cannot decode the movie " + file.string() + ": " + AvError(rc));
    width_ = s.codec->width;
    height_ = s.codec->height;
    if (width_ <= 0 || height_ <= 0) throw MediaError("the movie " + file.string() + " has no picture size");
    // The stream counts in its own time base: 900000 ticks of 1/90000 s are 10 s. The container's
    // value is in microseconds, so 10000000 is the same length. With neither, the duration stays
    // 0.
    if (stream->duration > 0) {
        duration_ = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    } else if (s.format->duration > 0) {
        duration_ = static_cast<double>(s.format->duration) / AV_TIME_BASE;
    }
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        frameRate_ = av_q2d(stream->avg_frame_rate);
    declaredFrames_ = stream->nb_frames;
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::ReadFrame(Frame& out) {
    State& s = *state_;
    // One packet need not give one picture, since codecs hold pictures back to reorder them, so
    // receiving is tried again after each packet.
    for (;;) {
        if (s.ended) return false;
        int rc = avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            s.ended = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) throw MediaError("the movie is damaged: " + AvError(rc));
        if (s.flushing) {
            s.ended = true;
            return false;
        }
        // The decoder wants more: the next packet of our stream, or the end.
        for (;;) {
            rc = av_read_frame(s.format, s.packet);
            if (rc < 0) {
                // The null packet starts draining: the outer loop then receives the remaining
                // pictures until the codec reports its end.
                avcodec_send_packet(s.codec, nullptr);
                s.flushing = true;
                break;
            }
            if (s.packet->stream_index == s.stream) {
                rc = avcodec_send_packet(s.codec, s.packet);
                av_packet_unref(s.packet);
                if (rc < 0 && rc != AVERROR(EAGAIN)) throw MediaError("the movie is damaged: " + AvError(rc));
                break;
            }
            // Packets of other streams, such as sound, are skipped, but each one read still has to
            // be released.
            av_packet_unref(s.packet);
        }
    }
    const AVStream* stream = s.format->streams[s.stream];
    const std::int64_t pts =
        s.frame->best_effort_timestamp != AV_NOPTS_VALUE ? s.frame->best_effort_timestamp : 0;
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Counted from the stream's start: with start 3000, pts 6000 and a time base of 1/90000 the
    // picture is due at 0.033 s.
    out.time = static_cast<double>(pts - start) * av_q2d(stream->time_base);
    out.width = s.frame->width;
    out.height = s.frame->height;
    // Returns the same context while size and pixel format stay the same and replaces it when they
    // change in mid-stream. Source and target sizes are equal, so only the pixel format is
    // converted.
    s.scaler = sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                    static_cast<AVPixelFormat>(s.frame->format), out.width, out.height,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) throw MediaError("cannot convert the movie's pictures");
    // swscale's vector code writes whole blocks of pixels, past the end of a
    // row whose width is not a multiple of the block; the slack is kept in the
    // vector's capacity, outside its size.
    const std::size_t size = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4;
    out.pixels.resize(size + kScalerSlack);
    std::uint8_t* planes[1] = {out.pixels.data()};
    const int strides[1] = {out.width * 4};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides);
    // Shrinking keeps the capacity, so a reused buffer needs no new allocation for the next
    // picture of the same size.
    out.pixels.resize(size);
    av_frame_unref(s.frame);
    return true;
}

// Seeks to a key frame at or before the stream's start, then flushes the codec. Without the flush
// it would still hold old pictures or, once drained, keep reporting the end. The flags are cleared
// last, so a failed seek leaves them as they were.
void VideoDecoder::Rewind() {
    State& s = *state_;
    int rc = av_seek_frame(s.format, s.stream,
                           s.format->streams[s.stream]->start_time != AV_NOPTS_VALUE
                               ? s.format->streams[s.stream]->start_time
                               : 0,
                           AVSEEK_FLAG_BACKWARD);
    if (rc < 0) throw MediaError("cannot go back to the start of the movie: " + AvError(rc));
    avcodec_flush_buffers(s.codec);
    s.flushing = false;
    s.ended = false;
}

}  // namespace engine::media
