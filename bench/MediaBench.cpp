// Costs of the photo and movie paths at phone size (1080 x 1920): H.264
// encoding of rendered frames into an MP4 file, decoding for playback, JPEG
// encoding of one frame, and QR reading of a half-size camera frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/CameraInput.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/MovieRecorder.h"
#include "engine/media/Mp4Encoder.h"
#include "engine/media/QrCodeDecoder.h"
#include "engine/media/VideoDecoder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine::media;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// A frame with moving content, so the encoder has real work (a static
// picture compresses to nearly nothing).
std::vector<std::uint8_t> Frame(int index) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * kWidth * 4;
        for (int x = 0; x < kWidth; ++x) {
            row[x * 4] = static_cast<std::uint8_t>(x + index * 3);
            row[x * 4 + 1] = static_cast<std::uint8_t>(y / 2 + index);
            row[x * 4 + 2] = static_cast<std::uint8_t>(((x / 40 + y / 40 + index) % 2) * 200);
            row[x * 4 + 3] = 255;
        }
    }
    return rgba;
}

std::filesystem::path TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "mirova-bench-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    return templ;
}

void BM_EncodeMp4Frames1080x1920(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(Frame(i));
    const auto folder = TempFolder();
    MovieSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    int run = 0;
    std::int64_t encoded = 0;
    for (auto _ : state) {
        const auto file = folder / ("bench" + std::to_string(run++) + ".mp4");
        Mp4Encoder encoder(file, settings);
        for (int i = 0; i < 30; ++i) {
            const auto& f = frames[static_cast<std::size_t>(i) % frames.size()];
            encoder.WriteVideoFrame(f, kWidth, kHeight, 4, i);
        }
        encoder.Finish();
        encoded += encoder.VideoFramesWritten();
        std::filesystem::remove(file);
    }
    std::filesystem::remove_all(folder);
    // One iteration is one second of movie at 30 frames a second.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(encoded), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeMp4Frames1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The whole recording path of one app frame: the camera drawn again into the
// recording's texture, read back, and handed to the encoder thread (which
// makes the commit wait when it falls behind).
void BM_RecordRenderedFrame1080x1920(benchmark::State& state) {
    engine::testing::HeadlessApp app(1.0 / 30.0);
    engine::render::DisplayOptions display;
    display.headless = true;
    display.width = kWidth;
    display.height = kHeight;
    app.App().GetService<engine::render::RenderSystem>().Init(display);
    auto* camera = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    const auto folder = TempFolder();
    MovieSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    auto recorder = std::make_shared<MovieRecorder>(settings, folder / "recorded.mp4");
    {
        CameraInput input(recorder, kWidth, kHeight, {camera}, CameraInput::FrameClock());
        int frame = 0;
        for (auto _ : state) {
            camera->SetBackgroundColor({(frame % 30) / 30.0f, 0.5f, 1.0f - (frame % 30) / 30.0f, 1});
            ++frame;
            app.StepFrames(1);
        }
        state.counters["frames/s"] =
            benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
    }
    auto done = recorder->FinishWriting();
    app.RunUntilRealtime([&] { return done.IsCompleted(); }, std::chrono::seconds(60));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordRenderedFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

// Playback of a recorded movie: one 1080 x 1920 picture decoded and converted to RGBA.
void BM_DecodeMp4Frame1080x1920(benchmark::State& state) {
    const auto folder = TempFolder();
    const auto file = folder / "playback.mp4";
    {
        MovieSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        Mp4Encoder encoder(file, settings);
        for (int i = 0; i < 30; ++i) encoder.WriteVideoFrame(Frame(i % 8), kWidth, kHeight, 4, i);
        encoder.Finish();
    }
    VideoDecoder decoder(file);
    VideoDecoder::Frame frame;
    for (auto _ : state) {
        if (!decoder.ReadFrame(frame)) {
            decoder.Rewind();
            decoder.ReadFrame(frame);
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DecodeMp4Frame1080x1920)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg1080x1920(benchmark::State& state) {
    const auto frame = Frame(0);
    for (auto _ : state) benchmark::DoNotOptimize(JpegCodec::Encode(kWidth, kHeight, 4, frame, 90));
}
BENCHMARK(BM_EncodeJpeg1080x1920)->Unit(benchmark::kMillisecond);

void BM_ReadQrHalfSizeFrame(benchmark::State& state) {
    // A frame without a code: the common case while the user is still aiming.
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth / 2) * (kHeight / 2) * 4, 128);
    for (std::size_t i = 0; i < frame.size(); i += 4) frame[i] = static_cast<std::uint8_t>((i / 4) % 251);
    QrCodeDecoder decoder;
    for (auto _ : state) benchmark::DoNotOptimize(decoder.Decode(frame, kWidth / 2, kHeight / 2));
}
BENCHMARK(BM_ReadQrHalfSizeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
