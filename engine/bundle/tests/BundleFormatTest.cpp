/*
 * Tests the bundle reader and writer against a golden file and against damaged copies of it. The
 * fixture loads the golden bytes afresh for each test; one test reads them through AssetBundle,
 * another compares them with BundleWriter's output. The damage tests patch raw bytes at known
 * offsets, usually call Reseal so that the checksums match again, and then check which
 * BundleErrorKind comes back. The layout they rely on is a 36-byte header, then the table, then
 * the payload, with integers stored low byte first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "BundleTestData.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/AssetTypeRegistry.h"
#include "engine/bundle/BinaryAsset.h"
#include "engine/bundle/BundleError.h"
#include "engine/core/Resources.h"

using namespace engine;
using bundle_test::GoldenBundle;

namespace {

class BundleFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before every test in the process, so registering the same types repeatedly has to
        // stay harmless.
        RegisterBundleCoreTypes();
        golden = GoldenBundle();
        // GoldenBundle returns an empty vector when its file cannot be opened. A fatal failure
        // here keeps the test body from running, so the fixed offsets below are not used on an
        // empty buffer.
        ASSERT_GT(golden.size(), 100u);
    }
    std::vector<std::uint8_t> golden;
};

// Offsets in the golden file: the first record ("Atlas.atlas") starts the table.
constexpr std::size_t kTable = 36;
// Skips the path length (2), "Atlas.atlas" (11), the type length (2) and "text" (4), which gives
// 36 + 19 = 55. The size field follows the 8-byte offset, at 63. Renaming the first golden entry
// or changing its type moves both.
constexpr std::size_t kFirstOffsetField = kTable + 2 + 11 + 2 + 4;
constexpr std::size_t kFirstSizeField = kFirstOffsetField + 8;

std::uint32_t TocSize(const std::vector<std::uint8_t>& b) {
    // The top byte is widened to unsigned first: a byte promotes to int, where a value of 0x80 or
    // more shifted by 24 would reach the sign bit.
    return b[16] | b[17] << 8 | b[18] << 16 | static_cast<std::uint32_t>(b[19]) << 24;
}

}  // namespace

TEST_F(BundleFormatTest, ReaderOpensTheIndependentlyBuiltFile) {
    auto bundle = AssetBundle::LoadFromMemory(golden);
    // Names come back in lower case though the file holds "Atlas.atlas" and "Texts/Hello.txt". The
    // order is by byte value, so the path starting with 0xE3 follows the ASCII ones.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"atlas.atlas", "data/blob.bin", "texts/hello.txt",
                                        "\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88/\xE6\x8C\xA8\xE6\x8B\xB6.txt"}));
    // The lookup ignores case, while Name() below keeps the stored capital and drops folder and
    // extension.
    auto* hello = bundle->LoadAsset<TextAsset>("Texts/Hello.txt");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->Text(), "Hello, bundle!\n");
    EXPECT_EQ(hello->Name(), "Hello");
    auto* blob = bundle->LoadAsset<BinaryAsset>("data/blob.bin");
    ASSERT_NE(blob, nullptr);
    ASSERT_EQ(blob->Bytes().size(), 16u);
    EXPECT_EQ(blob->Bytes()[15], 15);
    // Finds the entry by its bare file name, without folder or extension.
    auto* jp = bundle->LoadAsset<TextAsset>("\xE6\x8C\xA8\xE6\x8B\xB6");
    ASSERT_NE(jp, nullptr);
    EXPECT_EQ(jp->Text(), "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF");
    // The main asset comes first, followed by its two sub-assets in stored order, hence three.
    const auto all = bundle->LoadAssetWithSubAssets("atlas");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->Name(), "Sprite_A");
    EXPECT_EQ(dynamic_cast<BinaryAsset*>(all[2])->Bytes(), (std::vector<std::uint8_t>{'b', 'b'}));
}

TEST_F(BundleFormatTest, WriterReproducesTheGoldenFileWhateverTheOrderOfAdding) {
    // Comparing whole files checks record order, offsets and checksums at once.
    EXPECT_EQ(bundle_test::GoldenWriter().Write(), golden);
}

TEST_F(BundleFormatTest, WriterRefusesAmbiguousContent) {
    BundleWriter w;
    w.AddText("A/b.txt", "x");
    // Paths that differ only in case collide, because lookups ignore case.
    EXPECT_THROW(w.AddText("a/B.TXT", "y"), std::invalid_argument);
    EXPECT_THROW(w.AddText("", "y"), std::invalid_argument);
    // The entries below use new paths, "c" and "d", so only the empty type and the sub-asset names
    // "s" and "S" can cause the refusal.
    EXPECT_THROW(w.AddEntry("c", "", {}), std::invalid_argument);
    EXPECT_THROW(w.AddEntry("d", "text", {}, {{"s", "text", {}}, {"S", "text", {}}}), std::invalid_argument);
    EXPECT_THROW(w.AddText(std::string(1025, 'p'), "z"), std::invalid_argument);
}

// Every damaged form is refused with a BundleError at open (or, for payload
// damage, when that entry is loaded) — never a crash, never garbage.
TEST_F(BundleFormatTest, MutationsAreRefused) {
    // Taken from the intact file, so the cut points below stay right if the golden table changes
    // size.
    const std::size_t toc = TocSize(golden);
    const std::size_t total = golden.size();
    struct Mutation {
        std::string name;
        std::function<void(std::vector<std::uint8_t>&)> edit;
        std::optional<BundleErrorKind> atOpen;  // nullopt: opens, the first entry fails to load
    };
    auto truncate = [](std::size_t n) { return [n](std::vector<std::uint8_t>& b) { b.resize(n); }; };
    // Inverts a single bit, so the byte is certain to change whatever it held.
    auto flip = [](std::size_t at) { return [at](std::vector<std::uint8_t>& b) { b[at] ^= 0x40; }; };
    // Edits without Reseal are caught by the magic or a checksum. Byte 21 belongs to the table
    // checksum, yet gives NotABundle, because the header checksum covers bytes 0 to 31. Edits with
    // Reseal carry a valid header checksum, so the check of the field itself has to refuse them.
    // The size 0xFFFFFFFFFFFFFFF0 probes 64-bit overflow: added to an offset of 100 it wraps to
    // 84, which would look in range.
    std::vector<Mutation> cases = {
        {"empty", truncate(0), BundleErrorKind::NotABundle},
        {"half magic", truncate(4), BundleErrorKind::Truncated},
        {"magic only", truncate(8), BundleErrorKind::Truncated},
        {"header minus one", truncate(35), BundleErrorKind::Truncated},
        {"header only", truncate(36), BundleErrorKind::Truncated},
        {"table minus one", truncate(36 + toc - 1), BundleErrorKind::Truncated},
        {"header and table", truncate(36 + toc), BundleErrorKind::Truncated},
        {"last byte missing", truncate(total - 1), BundleErrorKind::Truncated},
        {"trailing byte", [](auto& b) { b.push_back(0); }, BundleErrorKind::Corrupt},
        {"magic first byte", flip(0), BundleErrorKind::NotABundle},
        {"magic last byte", flip(7), BundleErrorKind::NotABundle},
        {"header field", flip(13), BundleErrorKind::NotABundle},
        {"header checksum", flip(33), BundleErrorKind::NotABundle},
        {"version", [](auto& b) { b[8] = 2; bundle_test::Reseal(b); }, BundleErrorKind::UnsupportedVersion},
        {"flags", [](auto& b) { b[10] = 1; bundle_test::Reseal(b); }, BundleErrorKind::UnsupportedVersion},
        {"table byte", flip(kTable + 5), BundleErrorKind::Corrupt},
        {"table checksum", flip(21), BundleErrorKind::NotABundle},
        {"payload byte", flip(36 + toc), std::nullopt},
        {"offset past the end",
         [](auto& b) { bundle_test::PutLe(b, kFirstOffsetField, b.size() + 1, 8); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"offset before the payload",
         [](auto& b) { bundle_test::PutLe(b, kFirstOffsetField, 0, 8); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"size past the end",
         [](auto& b) { bundle_test::PutLe(b, kFirstSizeField, 0xFFFFFFFFFFFFFFF0ull, 8); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"huge entry count", [](auto& b) { bundle_test::PutLe(b, 12, 0xFFFFFFFFu, 4); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"count one too many", [](auto& b) { b[12] += 1; bundle_test::Reseal(b); }, BundleErrorKind::Corrupt},
        {"count one too few", [](auto& b) { b[12] -= 1; bundle_test::Reseal(b); }, BundleErrorKind::Corrupt},
        {"huge table size", [](auto& b) { bundle_test::PutLe(b, 16, 0xFFFFFFFFu, 4); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"huge total length", [](auto& b) { bundle_test::PutLe(b, 24, ~0ull, 8); bundle_test::Reseal(b); },
         BundleErrorKind::Truncated},
        {"huge path length", [](auto& b) { bundle_test::PutLe(b, kTable, 0xFFFF, 2); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"zero path length", [](auto& b) { bundle_test::PutLe(b, kTable, 0, 2); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"huge sub-asset count",
         [](auto& b) { bundle_test::PutLe(b, kFirstSizeField + 12, 0xFFFF, 2); bundle_test::Reseal(b); },
         BundleErrorKind::Corrupt},
        {"random bytes (a wrong key)",
         [](auto& b) {
             // A fixed seed gives the same noise on every run; unsigned arithmetic wraps, and bits
             // 16 to 23 of each state are used.
             std::uint32_t x = 12345;
             for (auto& v : b) v ^= static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 16);
         },
         BundleErrorKind::NotABundle},
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.name);
        // Each case edits its own copy, so damage does not build up from one case to the next.
        auto bytes = golden;
        m.edit(bytes);
        if (m.atOpen) {
            // Caught by hand instead of with EXPECT_THROW because the kind matters too. Another
            // exception type is not caught here and fails the test.
            try {
                AssetBundle::LoadFromMemory(bytes);
                ADD_FAILURE() << "opened";
            } catch (const BundleError& e) {
                EXPECT_EQ(e.Kind(), *m.atOpen) << e.what();
            }
        } else {
            // Stands outside the try because opening must succeed: payload damage shows only when
            // the entry is loaded.
            auto bundle = AssetBundle::LoadFromMemory(bytes);
            try {
                bundle->LoadAsset("atlas.atlas");
                ADD_FAILURE() << "damaged entry was decoded";
            } catch (const BundleError& e) {
                EXPECT_EQ(e.Kind(), BundleErrorKind::Corrupt);
            }
            EXPECT_NE(bundle->LoadAsset("texts/hello.txt"), nullptr);  // the others are still fine
        }
    }
}

TEST_F(BundleFormatTest, DuplicatePathsInTheTableAreRefused) {
    // Both paths have two letters, so one can be overwritten with the other without moving any
    // later field.
    BundleWriter w;
    w.AddText("aa", "1");
    w.AddText("bb", "2");
    auto bytes = w.Write();
    // Second record's path "bb" -> "aa", then reseal: the reader must notice the duplicate.
    const std::size_t second = 36 + 26 + 2 + 4;  // first record: "aa" (2) and "text" (4)
    // The record starts at 36 + 26 + 2 + 4 = 68, where 26 is the fixed part of a record. Its path
    // length takes two bytes, so the letters are at 70 and 71.
    bytes[second + 2] = 'a';
    bytes[second + 3] = 'a';
    bundle_test::Reseal(bytes);
    try {
        AssetBundle::LoadFromMemory(bytes);
        ADD_FAILURE() << "opened";
    } catch (const BundleError& e) {
        EXPECT_EQ(e.Kind(), BundleErrorKind::Corrupt);
    }
}

TEST_F(BundleFormatTest, EmptyBundleRoundTrips) {
    const auto bytes = BundleWriter().Write();
    // With no entries there is no table or payload, only the header.
    EXPECT_EQ(bytes.size(), 36u);
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    // An unknown name yields null, not an exception.
    EXPECT_EQ(bundle->LoadAsset("anything"), nullptr);
}
