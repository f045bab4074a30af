// Decrypting and opening a 64 MiB package through the store (worker load,
// no pauses between chunks), against the same keystream made with OpenSSL
// alone in the same run. Prints the ratio store / OpenSSL at the end.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/NameHash.h"
#include "app/assets/encrypter/SeekableAesStream.h"
#include "engine/core/Resources.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/packer/Packer.h"

namespace fs = std::filesystem;
using Tumbra::Encrypter::EncrypterCore;

namespace {

// 64u << 20 is 67,108,864 bytes. That is a whole number of 16-byte AES blocks and still fits in an
// int, and the OpenSSL benchmark relies on both.
constexpr std::size_t kSize = 64u << 20;
// Mean seconds per iteration, each set by its own benchmark and read in main. A value stays 0 when
// a command-line filter leaves its benchmark out.
double g_storeSeconds = 0, g_opensslSeconds = 0;

// The input both benchmarks share: a temporary folder with one random file packed under the label
// "big". The constructor builds it and the destructor deletes the whole folder.
struct Package {
    fs::path root = fs::temp_directory_path() / "mirova_bench_encrypter";
    mirova::packer::PackResult result;
    Package() {
        // Clears what an earlier run may have left if it ended before the destructor ran.
        fs::remove_all(root);
        fs::create_directories(root / "content");
        const auto bytes = engine::crypto::RandomBytes(kSize);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Pack reads the file.
        std::ofstream(root / "content" / "big.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto d = mirova::packer::PackageDescription::FromJson(nlohmann::json::parse(R"({"packages": [{"name": "Bench",
            "labels": [{"label": "big", "files": [{"path": "big.bin", "type": "bytes", "source": "big.bin"}]}]}]})"));
        result = mirova::packer::Pack(d, root / "content", root / "out");
    }
    ~Package() { fs::remove_all(root); }
};

// Built on first use, so either benchmark can run alone. Both call this before their loops, which
// keeps packing out of the measured time.
Package& GetPackage() {
    static Package p;
    return p;
}

void BM_StoreDecryptAndOpen(benchmark::State& state) {
    auto& p = GetPackage();
    engine::testing::HeadlessApp app(1.0 / 60.0, p.root / "out" / "resources");
    Tumbra::Encrypter::RegisterEncrypterComponents();
    // The store is configured through static members, so it is reset before the setup here and
    // again at the end of the benchmark.
    EncrypterCore::StaticReset();
    EncrypterCore::customPath = (p.root / "out" / "cache").string();
    auto* keyData = engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>("Tumbra/Encrypter/EncrypterKeyData");
    EncrypterCore::SetKeyData(keyData);
    EncrypterCore::_loadSpeedOnMemoryLoadAsync = 0;  // no pauses between chunks
    EncrypterCore::LoadAdditionalContents("Bench");
    double total = 0;
    for (auto _ : state) {
        // The clock is read by hand because the loop also unloads the bundle. This total leaves
        // Unload out, while the time the library reports includes it.
        const auto start = std::chrono::steady_clock::now();
        auto request = EncrypterCore::LoadBundleFromMemoryAsync("big", nullptr, "", 1024);
        app.RunUntilRealtime([&] { return request->isDone(); }, std::chrono::seconds(60));
        if (request->isFailed()) state.SkipWithError(request->error().c_str());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Unloads the bundle so that the next iteration has to load it afresh under the same
        // label.
        EncrypterCore::Unload("big", true);
    }
    g_storeSeconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
    EncrypterCore::StaticReset();
}

void BM_OpenSslKeystreamOnly(benchmark::State& state) {
    auto& p = GetPackage();
    std::ifstream in(p.result.files.at("big"), std::ios::binary);
    // The whole packed file is read up front, so the timed loop does no disk access. The XOR below
    // reads kSize bytes from it and so needs a file at least that long.
    std::vector<std::uint8_t> data(std::istreambuf_iterator<char>(in), {});
    // The key is derived once, outside the loop. The baseline therefore covers just the counters,
    // the AES pass and the XOR.
    const auto key = Tumbra::Encrypter::SeekableAesStream::DeriveKey(
        p.result.passwords.at("big"), EncrypterCore::SaltFromHash(Tumbra::Encrypter::GetNameHash("big")));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // ECB over a row of counter blocks gives a counter-mode keystream. With whole blocks as input,
    // one Update call returns all the output and no Final call is needed.
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // The vectors start zeroed and the loop writes the low 8 bytes of each block, so the upper 8
    // stay zero.
    std::vector<std::uint8_t> counters(kSize), stream(kSize), out(kSize);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t b = 0; b < kSize / 16; ++b) {
            // Counters start at 1: bytes 0 to 15 use block number 1, bytes 16 to 31 use 2, and the
            // last block is number 4,194,304.
            const std::uint64_t n = b + 1;
            std::memcpy(&counters[b * 16], &n, 8);  // little-endian machine
        }
        int len = 0;
        EVP_EncryptUpdate(ctx, stream.data(), &len, counters.data(), static_cast<int>(kSize));
        for (std::size_t i = 0; i < kSize; ++i) out[i] = data[i] ^ stream[i];
        // Keeps the compiler from dropping the XOR, whose result is not used otherwise.
        benchmark::DoNotOptimize(out.data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_opensslSeconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
    EVP_CIPHER_CTX_free(ctx);
}

}  // namespace

BENCHMARK(BM_StoreDecryptAndOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSslKeystreamOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Guards the division and skips the summary unless both benchmarks have left a time.
    if (g_storeSeconds > 0 && g_opensslSeconds > 0) {
        std::printf("store decrypt+open / OpenSSL keystream alone: %.2f (%.1f ms vs %.1f ms for 64 MiB)\n",
                    g_storeSeconds / g_opensslSeconds, g_storeSeconds * 1e3, g_opensslSeconds * 1e3);
    }
    return 0;
}
