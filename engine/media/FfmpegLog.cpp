/*
 * Install replaces FFmpeg's process-wide log callback with Forward, which formats error messages
 * into engine warnings.
 */
#include "engine/media/FfmpegLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "engine/core/Log.h"

namespace engine::media {
namespace {

void Forward(void* context, int level, const char* format, va_list args) {
    // Lower numbers are more severe; av_log_set_level doesn't filter for a custom callback, so
    // this test must.
    if (level > AV_LOG_ERROR) return;
    char line[1024];
    int prefix = 1;
    // Text beyond 1023 characters is cut to fit the buffer.
    av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) Log::Warning("ffmpeg: {}", text);
}

}  // namespace

void FfmpegLog::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(Forward);
    });
}

}  // namespace engine::media
