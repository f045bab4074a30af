/*
 * Checks WAV decoding and encoding, the mixer, its taps, and the source and clip components on
 * top. The decoder tests build files in memory with Wav, while the mixer tests use constant-valued
 * clips from Tone, so an expected output sample is plain arithmetic on volumes. Mixer and tap
 * tests call Mix directly and need no device or app. The AudioSourceTest fixture adds a headless
 * app with registered components; its tests choose a sound driver through an environment variable,
 * which has to be set before the audio system is first asked for.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTap.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;

namespace {

// A WAVE file of the given sample format, written byte by byte.
std::vector<std::uint8_t> Wav(std::uint16_t tag, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data, bool extensible = false,
                              std::uint32_t claimedData = 0) {
    // All numbers go out low byte first, as RIFF requires. Nothing here checks the arguments, so a
    // test can ask for zero channels or 12 bits and get a well-framed file with just that one
    // field wrong.
    std::vector<std::uint8_t> out;
    auto p16 = [&](std::uint16_t v) { out.push_back(v & 0xFF), out.push_back(v >> 8); };
    auto p32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
    };
    // The extensible header adds 24 bytes to the plain 16: a 2-byte extension size, 2 bytes of
    // valid bits, a 4-byte channel mask and a 16-byte GUID.
    const std::uint32_t fmtSize = extensible ? 40 : 16;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header. With a plain format and 2 data bytes it is 4
    // + 8 + 16 + 8 + 2 = 38, for a file of 46 bytes.
    p32(4 + 8 + fmtSize + 8 + static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    p32(fmtSize);
    p16(extensible ? 0xFFFE : tag);
    p16(static_cast<std::uint16_t>(channels));
    p32(static_cast<std::uint32_t>(rate));
    p32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    p16(static_cast<std::uint16_t>(channels * bits / 8));
    p16(static_cast<std::uint16_t>(bits));
    if (extensible) {
        p16(22);
        p16(static_cast<std::uint16_t>(bits));
        p32(3);
        p16(tag);  // sub-format GUID, first two bytes
        for (int i = 0; i < 14; ++i) out.push_back(0);
    }
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // A nonzero claimedData changes this field alone. The RIFF size above still tells the truth,
    // so the lie sits in the data chunk only.
    p32(claimedData ? claimedData : static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

WavData Tone(int rate, int channels, std::size_t frames, float value) {
    WavData d;
    d.sampleRate = rate;
    d.channels = channels;
    // Samples are interleaved, so the count is frames times channels: 3 stereo frames give 6
    // floats.
    d.samples.assign(frames * static_cast<std::size_t>(channels), value);
    return d;
}

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int channels;
    std::vector<float> samples;
};

TEST(WavFileTest, DecodesEverySampleFormatToFloats) {
    // Integer samples are divided by half their range. Eight-bit data is unsigned around 128, so
    // 0, 128 and 255 become -1, 0 and 127/128. The 16-bit bytes 00 80 are -32768, giving -1, and
    // the 24-bit value 0x400000 is half of 0x800000, giving 0.5. The float bytes spell 0xBF000000,
    // which is -0.5.
    const DecodeCase cases[] = {
        {"pcm8 mono", Wav(1, 1, 8000, 8, {0, 128, 255}), 1, {-1.0f, 0.0f, 127.0f / 128}},
        {"pcm16 stereo", Wav(1, 2, 44100, 16, {0x00, 0x80, 0xFF, 0x7F}), 2, {-1.0f, 32767.0f / 32768}},
        {"pcm24 mono", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x40}), 1, {0.5f}},
        {"float32 mono", Wav(3, 1, 48000, 32, {0x00, 0x00, 0x00, 0xBF}), 1, {-0.5f}},
        {"extensible pcm16", Wav(1, 1, 22050, 16, {0x00, 0x40}, true), 1, {0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WavData d = WavFile::Decode(c.file);
        EXPECT_EQ(d.channels, c.channels);
        // A fatal check, because the loop below indexes the decoded samples by the expected count.
        ASSERT_EQ(d.samples.size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(d.samples[i], c.samples[i], 1e-6);
    }
}

TEST(WavFileTest, RefusesFilesThatDoNotHoldWhatTheyClaim) {
    auto noData = Wav(1, 1, 8000, 16, {});
    // With no samples, the last 8 bytes are exactly the chunk's id and size, so cutting them
    // leaves a file that ends after its format chunk.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"data larger than the file", Wav(1, 1, 8000, 16, {1, 2}, false, 0x7FFFFFF0)},
        {"no channels", Wav(1, 0, 8000, 16, {1, 2})},
        {"three channels", Wav(1, 3, 8000, 16, {1, 2, 3, 4, 5, 6})},
        {"12 bits", Wav(1, 1, 8000, 12, {1, 2})},
        {"compressed format", Wav(2, 1, 8000, 16, {1, 2})},
        {"no sample rate", Wav(1, 1, 0, 16, {1, 2})},
        {"no data chunk", noData},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(WavFile::Decode(file), WavError);
    }
}

TEST(WavFileTest, Pcm16RoundTrips) {
    WavData d = Tone(16000, 2, 3, 0.25f);
    // Sample 1 is the right channel of the first frame. Making it differ from its neighbours, in
    // sign too, shows up swapped channels or a lost sign.
    d.samples[1] = -0.75f;
    const WavData back = WavFile::Decode(WavFile::EncodePcm16(d));
    ASSERT_EQ(back.samples.size(), d.samples.size());
    // The tolerance is one 16-bit step, since 0.25 and -0.75 pass through whole numbers on the
    // way.
    for (std::size_t i = 0; i < d.samples.size(); ++i)
        EXPECT_NEAR(back.samples[i], d.samples[i], 1.0 / 32767);
}

TEST(AudioMixerTest, MixesVoicesWithTheirVolumesAndEndsThem) {
    AudioMixer mixer(48000);
    auto mono = std::make_shared<const WavData>(Tone(48000, 1, 4, 0.5f));
    const auto a = mixer.Play(mono, 0.5f, false);
    const auto b = mixer.Play(mono, 1.0f, false);
    // Mix writes interleaved stereo, so 6 frames need 12 floats. The block is longer than the
    // 4-frame clips on purpose: both voices end inside it, and frame 4 must already be silent.
    std::vector<float> out(2 * 6);
    mixer.Mix(out.data(), 6);
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(out[f * 2], 0.75f);  // 0.25 + 0.5, both channels from the mono clip
        EXPECT_FLOAT_EQ(out[f * 2 + 1], 0.75f);
    }
    EXPECT_FLOAT_EQ(out[4 * 2], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
}

TEST(AudioMixerTest, LoopsResamplesAndClamps) {
    AudioMixer mixer(48000);
    // A 24 kHz clip lasts twice as many output frames.
    auto slow = std::make_shared<const WavData>(Tone(24000, 1, 4, 0.25f));
    // Four frames at 24 kHz fill 8 frames at 48 kHz. After 7 the voice is still playing, and the
    // eighth ends it.
    const auto once = mixer.Play(slow, 1.0f, false);
    std::vector<float> out(2 * 8);
    mixer.Mix(out.data(), 7);
    EXPECT_TRUE(mixer.IsPlaying(once));
    mixer.Mix(out.data(), 1);
    EXPECT_FALSE(mixer.IsPlaying(once));

    auto loud = std::make_shared<const WavData>(Tone(48000, 2, 2, 0.8f));
    const auto looped = mixer.Play(loud, 1.0f, true);
    mixer.Play(loud, 1.0f, true);
    // One hundred frames run the 2-frame clip through 50 times, so a voice that failed to loop
    // would leave the last sample at zero.
    std::vector<float> many(2 * 100);
    mixer.Mix(many.data(), 100);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_FLOAT_EQ(many[199], 1.0f);  // 1.6 clamped

    mixer.SetMasterVolume(0.25f);
    // One looping voice remains, so the output is 0.8 * 0.25 = 0.2.
    mixer.Stop(looped);
    mixer.Mix(many.data(), 10);
    EXPECT_FLOAT_EQ(many[0], 0.2f);
    // The new voice loses its loop flag but nothing is mixed afterwards, so it still counts,
    // together with the loop that was not stopped.
    mixer.SetLoop(mixer.Play(loud, 1.0f, true), false);
    EXPECT_EQ(mixer.PlayingCount(), 2u);
}

TEST(AudioTapTest, HearsEachMixedBlockAfterVolumeAndClampWithItsOffset) {
    AudioMixer mixer(48000);
    // The clip has 100 frames and the test mixes 27 in total, so neither voice runs out before the
    // end.
    auto loud = std::make_shared<const WavData>(Tone(48000, 1, 100, 0.9f));
    mixer.Play(loud, 1.0f, false);
    mixer.Play(loud, 1.0f, false);  // 1.8, clamped to 1
    std::vector<float> heard;
    std::vector<std::uint64_t> offsets;
    std::vector<float> out(2 * 10);
    mixer.Mix(out.data(), 10);  // before the tap: not heard
    {
        AudioTap tap(mixer, [&](std::span<const float> block, std::uint64_t offset) {
            heard.insert(heard.end(), block.begin(), block.end());
            offsets.push_back(offset);
        });
        EXPECT_TRUE(tap.IsActive());
        mixer.Mix(out.data(), 4);
        // What the tap hears must equal what Mix wrote: 4 frames, 8 floats.
        EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 8), heard);
        mixer.SetMasterVolume(0.5f);
        mixer.Mix(out.data(), 6);
        // Moving hands over the registration rather than adding a second one: the old object turns
        // inactive, the count stays 1, and the next block is heard once.
        AudioTap moved = std::move(tap);
        EXPECT_FALSE(tap.IsActive());
        mixer.Mix(out.data(), 2);
        EXPECT_EQ(mixer.TapCount(), 1u);
    }
    EXPECT_EQ(mixer.TapCount(), 0u);
    mixer.Mix(out.data(), 5);  // after the tap is gone: not heard
    // Offsets count frames since the tap was attached, not since the mixer started. The 10 earlier
    // frames are left out, and blocks of 4, 6 and 2 frames start at 0, 4 and 10.
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 4, 10}));
    ASSERT_EQ(heard.size(), 2u * 12);
    EXPECT_FLOAT_EQ(heard[0], 1.0f);
    // Clamping first would give 1.0 * 0.5 = 0.5 here, so 0.9 shows that the master volume is
    // applied before the clamp.
    EXPECT_FLOAT_EQ(heard[2 * 4], 0.9f);  // 0.45 + 0.45 under the master volume
    EXPECT_FLOAT_EQ(heard[2 * 12 - 1], 0.9f);
}

TEST(AudioTapTest, RemovingWaitsForACallUnderWayOnTheMixingThread) {
    AudioMixer mixer(48000);
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    AudioTap tap(mixer, [&](std::span<const float>, std::uint64_t) {
        // Tells the test that the mixing thread is now in the callback, which then spins until
        // release is set. Removal is started only after this point.
        inside = true;
        while (!release) std::this_thread::yield();
        ++calls;
    });
    std::thread device([&] {
        std::vector<float> out(2 * 64);
        mixer.Mix(out.data(), 64);
    });
    while (!inside) std::this_thread::yield();
    std::atomic<bool> removed{false};
    std::thread remover([&] {
        tap.Remove();
        removed = true;
    });
    // The remover cannot finish while the tap runs; once released, the call completes first.
    EXPECT_FALSE(removed.load());
    release = true;
    remover.join();
    device.join();
    EXPECT_TRUE(removed.load());
    EXPECT_EQ(calls.load(), 1);
    // With the tap removed, another mix must leave the call count at 1.
    std::vector<float> out(2 * 8);
    mixer.Mix(out.data(), 8);
    EXPECT_EQ(calls.load(), 1);
}

// Gives each test its own headless app and registers the audio components before the test body
// runs.
class AudioSourceTest : public ::testing::Test {
protected:
    // Tests never reach for the machine's sound server.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override { RegisterAudioComponents(); }
    // Builds a 48 kHz mono clip of constant 0.1. The World takes ownership, so callers must not
    // delete the returned pointer.
    AudioClip* Clip(double seconds) {
        auto clip =
            std::make_unique<AudioClip>(Tone(48000, 1, static_cast<std::size_t>(seconds * 48000), 0.1f));
        return static_cast<AudioClip*>(app.GetWorld().AdoptAsset(std::move(clip)));
    }
    engine::testing::HeadlessApp app;
};

TEST_F(AudioSourceTest, TheDummyDriverIsARealDevice) {
    auto& audio = AudioSystem::Current();
    EXPECT_FALSE(audio.IsSilent());
    EXPECT_EQ(audio.DriverName(), "dummy");
}

TEST_F(AudioSourceTest, WithoutADeviceSoundsStillEndOnTime) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto& audio = AudioSystem::Current();
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio.IsSilent());
    EXPECT_EQ(audio.DriverName(), "silent");
    EXPECT_TRUE(app.Logs().Contains("sound is silent"));

    auto* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Ref<AudioClip>(Clip(0.5));
    source->SetVolume(2.0f);
    EXPECT_FLOAT_EQ(source->GetVolume(), 1.0f);
    source->Play();
    // Steps are a sixtieth of a second. Twenty reach 0.333 s of the 0.5 s clip, and 12 more reach
    // 0.533 s, past its end. The time tolerance of 0.02 is a little over one step.
    app.StepFrames(20);  // a third of a second
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 20.0 / 60, 0.02);
    app.StepFrames(12);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    // One second is two passes of the clip, so a source that did not loop would have stopped.
    app.StepFrames(60);
    EXPECT_TRUE(source->IsPlaying());
    go->SetActive(false);  // disabling stops it
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingVoiceAndTheListenerScalesAll) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = Ref<AudioClip>(Clip(10));
    source->Play();
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.5f);
    // What the device would hear now: 0.1 * 0.5 * 0.5.
    auto& mixer = AudioSystem::Current().Mixer();
    // Drops the first voice so that the next Play starts a fresh one, which must pick up the
    // source volume set earlier.
    mixer.StopAll();
    source->Play();
    std::vector<float> out(2 * 4);
    mixer.Mix(out.data(), 4);
    EXPECT_NEAR(out[0], 0.025f, 1e-6);
    // The volume stays at 0.5, so the silence that follows can only come from mute.
    source->mute = true;
    source->SetVolume(0.5f);
    mixer.Mix(out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST_F(AudioSourceTest, ClipsLoadFromTheContentAndBadFilesGiveNothing) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirova-audio-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string and
    // serves as the path afterwards.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Sounds");
    const auto bytes = WavFile::EncodePcm16(Tone(22050, 2, 2205, 0.5f));
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // clip is loaded.
    std::ofstream(root / "Sounds" / "beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(root / "Sounds" / "broken.wav") << "RIFF????WAVE";
    Resources::SetRoot(root);
    auto* clip = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    // 2205 frames at 22050 Hz last 0.1 s. The two channels do not count twice.
    EXPECT_NEAR(clip->Length(), 0.1, 1e-9);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
    EXPECT_TRUE(app.Logs().Contains("cannot read \"Sounds/broken\""));
    // The root was set through a static call rather than on this test's app, so it is put back
    // before the directory it points to is deleted.
    Resources::ResetRoots();
    std::filesystem::remove_all(root);
}

}  // namespace
