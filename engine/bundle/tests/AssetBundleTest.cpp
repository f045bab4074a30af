/*
 * Exercises bundles from the outside: written by BundleWriter, opened from memory, a counting
 * stream or a file, and then loaded by name. The tests cover lazy reading, name lookup, type
 * registration, ownership after Unload, and the asynchronous forms. Tests that need the World or
 * the workers create a HeadlessApp first, and asynchronous requests finish while RunUntilRealtime
 * turns its main loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "BundleTestData.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/bundle/BinaryAsset.h"
#include "engine/bundle/BundleError.h"
#include "engine/bundle/FileReadStream.h"
#include "engine/bundle/MemoryReadStream.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Counts reads, to show that opening reads only the header and the table.
class CountingStream : public SeekableStream {
public:
    explicit CountingStream(std::vector<std::uint8_t> bytes) : inner_(std::move(bytes)) {}
    std::size_t Read(std::uint8_t* b, std::size_t n) override {
        const auto got = inner_.Read(b, n);
        // Counts the bytes delivered, not those asked for, so a short read is not overstated.
        bytesRead += got;
        return got;
    }
    void Seek(std::uint64_t p) override { inner_.Seek(p); }
    std::uint64_t Position() const override { return inner_.Position(); }
    std::uint64_t Length() const override { return inner_.Length(); }
    std::size_t bytesRead = 0;

private:
    MemoryReadStream inner_;
};

// Five entries, stored sorted by folded path: Model_A.txt, model_a.json, Big.bin, Mystery.dat,
// Sheet.png. Their table takes 54 + 55 + 38 + 49 + 71 = 267 bytes, so header and table together
// are 303.
std::vector<std::uint8_t> SampleBundle() {
    BundleWriter w;
    w.AddText("Assets/Model/Model_A.txt", "model a");
    w.AddText("Assets/Other/model_a.json", "second with the same stem");
    w.AddEntry("Big.bin", "bytes", std::vector<std::uint8_t>(1 << 20, 0x5A));
    // The decoder is chosen by the type, not the extension, so this .png entry loads as text.
    w.AddEntry("Sheet.png", "text", {'s'}, {{"Icon", "text", {'i'}}});
    // Write accepts a type without a decoder; the gap matters only when the entry is loaded.
    w.AddEntry("Mystery.dat", "no-such-type", {'?'});
    return w.Write();
}

class AssetBundleTest : public ::testing::Test {
protected:
    // The registry is shared by the whole process; registering again just replaces the same two
    // decoders.
    void SetUp() override { RegisterBundleCoreTypes(); }
};

}  // namespace

TEST_F(AssetBundleTest, OpeningIsLazyAndEntriesAreReadWhenLoaded) {
    auto stream = std::make_unique<CountingStream>(SampleBundle());
    // The bundle takes over the stream, so this pointer is good only while the bundle keeps it.
    auto* counter = stream.get();
    auto bundle = AssetBundle::LoadFromStream(std::move(stream));
    // Header and table need 303 bytes, so the bound leaves some room but is far below the 1 MiB
    // blob.
    EXPECT_LT(counter->bytesRead, 1000u);
    // Sheet.png lies behind Big.bin in the container, so loading it cheaply also shows that the
    // reader seeks past the large blob.
    EXPECT_NE(bundle->LoadAsset("Sheet.png"), nullptr);
    EXPECT_LT(counter->bytesRead, 1000u);  // the 1 MiB entry was never touched
    ASSERT_NE(bundle->LoadAsset<BinaryAsset>("big"), nullptr);
    EXPECT_GT(counter->bytesRead, 1u << 20);
}

TEST_F(AssetBundleTest, NamesByPathOrShortNameCaseFolded) {
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    auto* byPath = bundle->LoadAsset<TextAsset>("ASSETS/model/model_a.TXT");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->Text(), "model a");
    // Short names: the first entry in table order wins a shared stem.
    EXPECT_EQ(bundle->LoadAsset("model_a"), byPath);
    // With the extension given, only the .json entry matches, although its stem is shared.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("model_a.json")->Text(), "second with the same stem");
    EXPECT_TRUE(bundle->Contains("sheet"));
    EXPECT_FALSE(bundle->Contains("missing"));
    EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
    // The entry is found and decoded, but the dynamic_cast from a TextAsset gives null.
    EXPECT_EQ(bundle->LoadAsset<BinaryAsset>("model_a"), nullptr);  // wrong type
    EXPECT_TRUE(bundle->LoadAssetWithSubAssets("missing").empty());
    ASSERT_EQ(bundle->Entries().size(), 5u);
    // Sheet.png was added fourth but sorts last, hence index 4.
    EXPECT_EQ(bundle->Entries()[4].subAssetNames, std::vector<std::string>{"Icon"});
}

TEST_F(AssetBundleTest, UnknownTypeIsRefusedWhenLoadedNotWhenOpened) {
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    try {
        bundle->LoadAsset("mystery");
        // Reached only if the load did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const BundleError& e) {
        EXPECT_EQ(e.Kind(), BundleErrorKind::UnknownType);
    }
    // A subsystem registers its type; the same entry then decodes.
    AssetTypeRegistry::Register("no-such-type", [](const AssetData& d) {
        return std::make_unique<BinaryAsset>(std::vector<std::uint8_t>(d.bytes.begin(), d.bytes.end()));
    });
    EXPECT_NE(bundle->LoadAsset<BinaryAsset>("mystery"), nullptr);
    // The registration would outlive this test and make the same entry decodable in later ones.
    AssetTypeRegistry::Unregister("no-such-type");
    EXPECT_FALSE(AssetTypeRegistry::IsRegistered("no-such-type"));
}

TEST_F(AssetBundleTest, LoadedObjectsAreSharedAndUnloadDecidesTheirFate) {
    // Gives the loaded objects a World to own them, which the checks after Unload depend on.
    engine::testing::HeadlessApp app;
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    Ref<Object> first = bundle->LoadAsset("sheet");
    Ref<Object> again = bundle->LoadAsset("sheet");
    EXPECT_EQ(first, again);
    // Index 0 is the main asset; at() throws instead of reading past the end if the sub-asset is
    // absent.
    Ref<Object> icon = bundle->LoadAssetWithSubAssets("sheet").at(1);
    EXPECT_EQ(icon->Name(), "Icon");
    bundle->Unload(false);
    EXPECT_TRUE(first);  // still owned by the World
    // The object still lives, yet an unloaded bundle no longer finds it; the synchronous form
    // answers with null.
    EXPECT_EQ(bundle->LoadAsset("sheet"), nullptr);

    auto second = AssetBundle::LoadFromMemory(SampleBundle());
    Ref<Object> text = second->LoadAsset("model_a");
    ASSERT_TRUE(text);
    second->Unload(true);
    EXPECT_FALSE(text);  // destroyed with its bundle
    // Unload(true) destroys only what its own bundle loaded, so the object from the first one
    // stays.
    EXPECT_TRUE(first);
}

TEST_F(AssetBundleTest, FileStreamOpensAndRefusesMissingFiles) {
    const auto path = std::filesystem::temp_directory_path() / "mirova_bundle_file_test.bundle";
    bundle_test::GoldenWriter().WriteToFile(path);
    {
        auto bundle = AssetBundle::LoadFromStream(std::make_unique<FileReadStream>(path));
        EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->Text(), "Hello, bundle!\n");
    }
    std::filesystem::remove(path);
    EXPECT_THROW(FileReadStream{path}, StreamError);
    // The temporary directory exists but is not a regular file, so this takes a different path
    // from the missing file above.
    EXPECT_THROW(FileReadStream{std::filesystem::temp_directory_path()}, StreamError);
}

TEST_F(AssetBundleTest, AsyncOpenAndLoadCompleteOnTheMainThread) {
    engine::testing::HeadlessApp app;
    auto create = AssetBundle::LoadFromStreamAsync(std::make_unique<MemoryReadStream>(SampleBundle()));
    bool createdOnMain = false;
    // Added before the main loop turns, so the handler is waiting when the request completes.
    create->OnCompleted([&](AssetBundleCreateRequest&) { createdOnMain = MainThread::IsMainThread(); });
    ASSERT_TRUE(app.RunUntilRealtime([&] { return create->IsDone(); }, 5s));
    ASSERT_FALSE(create->Failed());
    EXPECT_TRUE(createdOnMain);
    // Ownership moves out of the request, so the bundle no longer depends on it.
    auto bundle = create->TakeBundle();
    ASSERT_NE(bundle, nullptr);

    auto load = bundle->LoadAssetWithSubAssetsAsync("Sheet");
    std::vector<float> seen;
    bool loadedOnMain = false;
    load->OnCompleted([&](AssetBundleRequest& r) {
        loadedOnMain = MainThread::IsMainThread();
        seen.push_back(r.Progress());
    });
    ASSERT_TRUE(app.RunUntilRealtime([&] { return load->IsDone(); }, 5s));
    EXPECT_FALSE(load->Failed());
    EXPECT_TRUE(loadedOnMain);
    // One element shows that the handler ran once, and its value that progress already read 1
    // inside the handler.
    EXPECT_EQ(seen, std::vector<float>{1.0f});
    ASSERT_EQ(load->AllAssets().size(), 2u);
    EXPECT_EQ(load->AllAssets()[1]->Name(), "Icon");
    // The synchronous load returns the object the request made, so both forms share loaded
    // objects.
    EXPECT_EQ(load->Asset(), bundle->LoadAsset("sheet"));
}

TEST_F(AssetBundleTest, AsyncFailuresAreFailuresNotEmptySuccesses) {
    engine::testing::HeadlessApp app;
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    auto missing = bundle->LoadAssetAsync("missing");
    // Done without a turn of the main loop, since an unknown name leaves nothing to read.
    ASSERT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    EXPECT_EQ(missing->Asset(), nullptr);

    auto damaged = bundle_test::GoldenBundle();
    // Blobs are stored in table order, so the final byte belongs to the last name in the list, the
    // one loaded below. Header and table stay intact, which is why opening still succeeds and only
    // the load fails.
    damaged[damaged.size() - 1] ^= 1;  // inside the last entry's bytes
    auto bad = AssetBundle::LoadFromMemory(damaged);
    auto load = bad->LoadAssetAsync(bad->GetAllAssetNames().back());
    ASSERT_TRUE(app.RunUntilRealtime([&] { return load->IsDone(); }, 5s));
    EXPECT_TRUE(load->Failed());
    EXPECT_THROW(std::rethrow_exception(load->Error()), BundleError);

    // 100 bytes are more than a header needs, so the refusal comes from the wrong content, not
    // from the length.
    auto create = AssetBundle::LoadFromStreamAsync(std::make_unique<MemoryReadStream>(std::vector<std::uint8_t>(100, 7)));
    ASSERT_TRUE(app.RunUntilRealtime([&] { return create->IsDone(); }, 5s));
    EXPECT_TRUE(create->Failed());
    EXPECT_EQ(create->Bundle(), nullptr);

    // Unloaded while the read is under way: the request fails instead of decoding.
    auto big = bundle->LoadAssetAsync("big");
    // However fast the worker reads, the request completes on the main thread, which does not turn
    // its loop until after this call, so the unload comes first.
    bundle->Unload(true);
    ASSERT_TRUE(app.RunUntilRealtime([&] { return big->IsDone(); }, 5s));
    EXPECT_TRUE(big->Failed());
}
