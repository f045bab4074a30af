// Loading 20 assets from a warm cache through AssetLoader (hash check of each
// cached file, bundle and asset load through the one-at-a-time queue, frames
// stepped back to back), against reading and decrypting the same 20 files
// with OpenSSL alone (PBKDF2 key and AES-256 keystream) in the same run.
// Prints the ratio loader / OpenSSL at the end.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/NameHash.h"
#include "engine/core/Resources.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/packer/Packer.h"

namespace fs = std::filesystem;
using Tumbra::Encrypter::EncrypterCore;

namespace {

constexpr int kAssets = 20;
constexpr std::size_t kSize = 1u << 20;  // plain bytes per asset
// Average seconds per iteration, left here by the two benchmarks for main to compare; 0 means that
// the benchmark did not run.
double g_loaderSeconds = 0, g_opensslSeconds = 0;

std::string Label(int i) {
    std::string digits = std::to_string(i + 1);
    // Pads to four digits: 0 gives pose_0001 and 19 gives pose_0020. The index must stay below
    // 9999, or the unsigned subtraction wraps around.
    return "pose_" + std::string(4 - digits.size(), '0') + digits;
}

// 20 packed poses, their bundles already in the device's cache.
struct Packages {
    fs::path root = fs::temp_directory_path() / "mirova_bench_assets";
    mirova::packer::PackResult result;
    Packages() {
        // The folder has a fixed name, so whatever an earlier run left there is cleared first.
        fs::remove_all(root);
        fs::create_directories(root / "content");
        nlohmann::json labels = nlohmann::json::array();
        for (int i = 0; i < kAssets; ++i) {
            const auto bytes = engine::crypto::RandomBytes(kSize);
            const std::string file = Label(i) + ".bin";
            std::ofstream(root / "content" / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            // One label per asset, each with a single file of raw bytes that was written just
            // above under the same name.
            labels.push_back({{"label", Label(i)},
                              {"assetPath", "assets/pose"},
                              {"files", {{{"path", file}, {"type", "bytes"}, {"source", file}}}}});
        }
        const nlohmann::json d = {{"packages", {{{"name", "Pose"}, {"labels", labels}}}}};
        // The result is kept because its passwords are needed by the OpenSSL benchmark, which
        // decrypts without the loader.
        result = mirova::packer::Pack(mirova::packer::PackageDescription::FromJson(d), root / "content",
                                      root / "out");
        // The device folder holds what earlier downloads left there.
        fs::copy(root / "out" / "cache", root / "device");
    }
    ~Packages() { fs::remove_all(root); }
};

Packages& GetPackages() {
    // Packed on first use and shared by both benchmarks, so they read the same files; the folder
    // is removed when the program exits.
    static Packages p;
    return p;
}

void BM_LoadTwentyAssetsFromWarmCache(benchmark::State& state) {
    auto& p = GetPackages();
    engine::testing::HeadlessApp app(1.0 / 60.0, p.root / "out" / "resources");
    Tumbra::Encrypter::RegisterEncrypterComponents();
    // Starts from clean static state, then the key data is set before anything is loaded.
    EncrypterCore::StaticReset();
    auto* keyData =
        engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
    EncrypterCore::SetKeyData(keyData);
    // Points the loader at the copied cache, which is what makes it warm: the bundles are on disk
    // before the first load. The store path is set up only after this override.
    engine::DataFolders::SetPersistentDataPath(p.root / "device");
    mirova::AssetLoader::SetupStorePath();
    EncrypterCore::LoadAdditionalContents("Pose");  // read once per run, before any timed load

    std::vector<mirova::AssetPtr> assets;
    for (int i = 0; i < kAssets; ++i) {
        assets.push_back(
            mirova::Asset::InstanceByMinimum(2, Label(i), "", "", std::nullopt, i, i, "", "", i));
    }
    // Timed by hand because the framework's own time also includes the unloading at the end of
    // each round; the ratio uses this sum.
    double total = 0;
    for (auto _ : state) {
        int ended = 0, failed = 0;
        const auto start = std::chrono::steady_clock::now();
        // All twenty loads are requested before the first frame is stepped, so the loader's queue
        // is full from the start.
        for (const auto& a : assets) {
            mirova::AssetLoader::Create()->Load(
                a, [&](engine::Object*) { ++ended; },
                [&](const mirova::AssetLoadException&) {
                    // A failed load counts as ended too, or the loop below would step until its
                    // deadline.
                    ++ended;
                    ++failed;
                });
        }
        // Bounds a hanging load to 60 seconds, after which the round is reported as an error.
        const auto deadline = start + std::chrono::seconds(60);
        while (ended < kAssets && std::chrono::steady_clock::now() < deadline) app.App().Step();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ended < kAssets || failed > 0) state.SkipWithError("a load failed or did not end");
        // Unloading comes after the clock has been read, so it is not part of the sum, and it
        // readies the next round to load the assets again.
        for (const auto& a : assets) EncrypterCore::Unload(a->GetAssetName(), true);
        app.StepFrames(1);  // the loaders' objects go at the end of a frame
    }
    g_loaderSeconds = total / static_cast<double>(state.iterations());
    // Five iterations of 20 assets at 1,048,576 bytes each make 104,857,600 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kAssets *
                            static_cast<std::int64_t>(kSize));
    // Undoes the static key data and the folder override, which would otherwise outlive this
    // function.
    EncrypterCore::StaticReset();
    engine::DataFolders::ResetOverrides();
}

void BM_OpenSslReadAndDecryptOnly(benchmark::State& state) {
    auto& p = GetPackages();
    // Declared outside the loops so that their memory is reused, and allocation weighs on the
    // first file only.
    std::vector<std::uint8_t> counters, stream, out;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kAssets; ++i) {
            const std::string label = Label(i);
            // Cached files are stored under the hash of their label, not under the label itself.
            std::ifstream in(p.root / "device" / Tumbra::Encrypter::GetNameHashText(label), std::ios::binary);
            std::vector<std::uint8_t> data(std::istreambuf_iterator<char>(in), {});
            const std::string password = p.result.passwords.at(label);
            const auto salt = EncrypterCore::SaltFromHash(Tumbra::Encrypter::GetNameHash(label));
            // 32 bytes are the 256 bits that the AES-256 cipher below takes as its key.
            unsigned char key[32];
            PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                   static_cast<int>(salt.size()), 1000, sizeof key, key);
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            // ECB over a run of counter blocks yields the keystream, so encryption is the right
            // direction even though the data is being decrypted.
            EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr);
            // Without padding the output is exactly as long as the input; otherwise OpenSSL would
            // hold back or add a block.
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            // Rounded up so that a last partial block is covered: 17 bytes need 2 blocks, 32 bytes
            // also 2.
            const std::size_t blocks = (data.size() + 15) / 16;
            // Zeroed for each file, because the loop writes only the first 8 bytes of each 16-byte
            // block and the rest must be 0.
            counters.assign(blocks * 16, 0);
            stream.resize(blocks * 16);
            out.resize(data.size());
            for (std::size_t b = 0; b < blocks; ++b) {
                // Counting starts at 1, so the first block holds 1 and not 0.
                const std::uint64_t n = b + 1;
                std::memcpy(&counters[b * 16], &n, 8);  // little-endian machine
            }
            int len = 0;
            EVP_EncryptUpdate(ctx, stream.data(), &len, counters.data(), static_cast<int>(counters.size()));
            // Runs over the data's length and not the stream's, so spare keystream bytes of the
            // last block go unused.
            for (std::size_t k = 0; k < data.size(); ++k) out[k] = data[k] ^ stream[k];
            // Nothing reads the plain bytes, so this keeps the compiler from dropping the XOR
            // loop.
            benchmark::DoNotOptimize(out.data());
            EVP_CIPHER_CTX_free(ctx);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_opensslSeconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kAssets *
                            static_cast<std::int64_t>(kSize));
}

}  // namespace

// The iteration count is fixed at 5 for both benchmarks, so each average rests on the same number
// of rounds.
BENCHMARK(BM_LoadTwentyAssetsFromWarmCache)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSslReadAndDecryptOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// Written out in place of the library's ready-made main, because the ratio can be printed only
// after both benchmarks have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter on the command line leaves one benchmark out, its time stays 0 and no ratio is
    // printed, which also avoids dividing by zero.
    if (g_loaderSeconds > 0 && g_opensslSeconds > 0) {
        std::printf(
            "20 assets from a warm cache, loader / OpenSSL read+decrypt alone: %.2f (%.1f ms vs %.1f ms)\n",
            g_loaderSeconds / g_opensslSeconds, g_loaderSeconds * 1e3, g_opensslSeconds * 1e3);
    }
    return 0;
}
