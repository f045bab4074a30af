/*
 * Saves one texture to the gallery by way of a temporary PNG: write it, commit it, delete it,
 * report. Invoke stores its arguments and starts the coroutine without waiting for it, so the
 * outcome reaches the caller only through the action. A missing texture or another std::exception
 * is logged and reported as false.
 */
#include "app/shooting/capture/SaveImageToCamerarole.h"

#include <time.h>

#include <exception>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/media/GallerySavePayload.h"
#include "engine/media/ImageFile.h"
#include "engine/media/MediaError.h"
#include "engine/storage/DataFolders.h"
#include "engine/ui/Texture.h"

namespace mirova {

namespace {
// 100-nanosecond steps from 1 January of year 1 to 1 January 1970.
constexpr long long kTicksAtUnixEpoch = 621'355'968'000'000'000LL;

// The error_code overload reports a failed removal without throwing, so a leftover file does not
// keep the result action from being called.
void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
}  // namespace

std::string SaveImageToCamerarole::TemporaryFileName(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
    // One second after the Unix epoch at UTC+1 gives 10,000,000 + 3,600 * 10,000,000 +
    // 621,355,968,000,000,000 = 621,356,004,010,000,000.
    const long long ticks =
        sinceEpoch.count() / 100 + static_cast<long long>(local.tm_gmtoff) * 10'000'000LL + kTicksAtUnixEpoch;
    return std::to_string(ticks) + ".png";
}

void SaveImageToCamerarole::Invoke(engine::Texture* texture, std::function<void(bool)> action) {
    targetTexture = engine::Ref<engine::Texture>(texture);
    resultAction = std::move(action);
    InvokeAsync().Forget();
}

engine::Task<std::filesystem::path> SaveImageToCamerarole::SaveImageAsync(engine::Texture* texture) {
    // Thrown at the call itself, as this function is no coroutine; the call sits inside
    // InvokeAsync's try block.
    if (!texture) throw engine::media::MediaError("there is no picture to save");
    const auto folder = engine::DataFolders::TemporaryPath();
    const auto file = folder / TemporaryFileName(std::chrono::system_clock::now());
    return engine::media::ImageFile::WriteAsync(*texture, file);
}

engine::Task<> SaveImageToCamerarole::InvokeAsync() {
    // Copied before the first co_await, because an Invoke made while this save is suspended
    // replaces resultAction.
    auto action = resultAction;
    bool saved = false;
    std::filesystem::path temporary;
    try {
        engine::media::GallerySavePayload payload;
        temporary = co_await SaveImageAsync(targetTexture.Get());
        payload.AddMediaFile(temporary);
        const engine::media::GallerySaveResult result = co_await payload.Commit();
        if (!result.success) engine::Log::Error("gallery: the photo was not saved: {}", result.error);
        saved = result.success;
    } catch (const std::exception& e) {
        engine::Log::Error("gallery: the photo was not saved: {}", e.what());
        saved = false;
    }
    // The PNG is only a carrier: it goes whether the gallery took it or not.
    if (!temporary.empty()) RemoveQuietly(temporary);
    if (action) action(saved);
}

}  // namespace mirova
