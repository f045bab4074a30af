/*
 * Follows pictures from encoded bytes to pixels, textures and sprites. It covers decoding, input
 * that must be refused, the flag that asks for a new upload, loading by resource path and cutting
 * sprites out of a texture. The exact pixel values come from small picture files in the test data
 * directory. Loading by path uses the content root that the shared fixture gives its app.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Resources.h"
#include "engine/ui/ImageDecoder.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> ReadData(const std::string& name) {
    std::ifstream in(std::string(MIROVA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    // EXPECT and not ASSERT, since the function returns a value. A file that cannot be opened is
    // reported by name and yields an empty vector, so the caller's own checks then fail too.
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

using Px = std::array<std::uint8_t, 4>;

class TextureTest : public uitest::UiTest {};

TEST_F(TextureTest, DecodesPngWithAndWithoutAlpha) {
    std::string error;
    auto rgba = Texture::Decode(ReadData("rgba_2x2.png"), &error);
    ASSERT_NE(rgba, nullptr) << error;
    // Pixel rows count from the top, unlike screen coordinates.
    EXPECT_EQ(rgba->Width(), 2);
    EXPECT_EQ(rgba->Height(), 2);
    EXPECT_EQ(rgba->Format(), TextureFormat::RGBA8);
    // Rows from the top: red, half-transparent green / transparent blue, white.
    EXPECT_EQ(rgba->GetPixel(0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(rgba->GetPixel(1, 0), (Px{0, 255, 0, 128}));
    // The blue survives under an alpha of 0, so colours are not multiplied by their alpha on
    // decoding.
    EXPECT_EQ(rgba->GetPixel(0, 1), (Px{0, 0, 255, 0}));
    EXPECT_EQ(rgba->GetPixel(1, 1), (Px{255, 255, 255, 255}));

    auto rgb = Texture::Decode(ReadData("rgb_3x2.png"), &error);
    ASSERT_NE(rgb, nullptr) << error;
    EXPECT_EQ(rgb->Format(), TextureFormat::RGB8);
    // Three bytes a pixel and no padding at the end of a row: 3 * 2 * 3 = 18.
    EXPECT_EQ(rgb->Pixels().size(), 3u * 2u * 3u);
    // A format without alpha reads back as fully opaque.
    EXPECT_EQ(rgb->GetPixel(1, 0), (Px{40, 50, 60, 255}));
    EXPECT_EQ(rgb->GetPixel(2, 1), (Px{128, 128, 128, 255}));
}

TEST_F(TextureTest, DecodesJpeg) {
    std::string error;
    auto t = Texture::Decode(ReadData("orange_16x16.jpg"), &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->Width(), 16);
    EXPECT_EQ(t->Height(), 16);
    EXPECT_EQ(t->Format(), TextureFormat::RGB8);
    for (int y = 0; y < 16; y += 5) {
        for (int x = 0; x < 16; x += 5) {
            auto p = t->GetPixel(x, y);
            // JPEG is lossy, so a flat colour may come back a few levels off.
            EXPECT_NEAR(p[0], 200, 3);
            EXPECT_NEAR(p[1], 100, 3);
            EXPECT_NEAR(p[2], 50, 3);
        }
    }
}

TEST_F(TextureTest, RefusesWhatItCannotReadAndKeepsTheOldPixels) {
    auto png = ReadData("rgb_3x2.png");
    auto jpg = ReadData("orange_16x16.jpg");
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"PNG cut in half",
         std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"JPEG cut in half",
         std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() / 2))},
        {"JPEG header only", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 4)},
        {"20000 x 20000 header", ReadData("huge_header.png")},
    };
    // One texture lives through the whole loop, so it has to withstand the failed loads one after
    // another.
    Texture keep(4, 4);
    keep.SetPixel(1, 1, {9, 8, 7, 6});
    // Taken after SetPixel. A failed load must leave the version alone, or users of the texture
    // would take it for changed.
    auto version = keep.Version();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Texture::Decode(c.bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(keep.LoadImage(c.bytes));
        EXPECT_EQ(keep.Width(), 4);
        EXPECT_EQ(keep.GetPixel(1, 1), (Px{9, 8, 7, 6}));
        EXPECT_EQ(keep.Version(), version);
    }
    std::string error;
    Texture::Decode(ReadData("huge_header.png"), &error);
    // The reason must be the size that the header states, not merely some decoding error.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST_F(TextureTest, ChangesAskForAnUpload) {
    Texture t(2, 2, TextureFormat::RGB8);
    EXPECT_EQ(t.Pixels().size(), 12u);
    EXPECT_TRUE(t.GpuUploadNeeded());
    t.MarkUploaded();
    EXPECT_FALSE(t.GpuUploadNeeded());
    t.SetPixel(0, 0, {1, 2, 3, 4});
    EXPECT_TRUE(t.GpuUploadNeeded());
    // RGB8 has nowhere to keep the alpha of 4, so it reads back as 255.
    EXPECT_EQ(t.GetPixel(0, 0), (Px{1, 2, 3, 255}));
    t.MarkUploaded();
    ASSERT_TRUE(t.LoadImage(ReadData("rgba_2x2.png")));
    EXPECT_TRUE(t.GpuUploadNeeded());
    // Loading replaces the format along with the pixels: the texture began as RGB8.
    EXPECT_EQ(t.Format(), TextureFormat::RGBA8);
    // The width is 2, so column 2 is the first one outside.
    EXPECT_THROW(t.GetPixel(2, 0), std::out_of_range);
    // A 2 x 2 RGBA8 texture takes exactly 16 bytes, and any other amount is refused by exception.
    EXPECT_THROW(t.SetPixels(std::vector<std::uint8_t>(3)), std::invalid_argument);
}

TEST_F(TextureTest, ResourcesLoadTexturesAndSprites) {
    // The same path serves both types. The sprite must refer to the texture already loaded, not to
    // a second copy.
    auto* tex = Resources::Load<Texture>("UI/Button");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Width(), 30);
    auto* sprite = Resources::Load<Sprite>("UI/Button");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), tex) << "one texture for the picture";
    EXPECT_EQ(sprite->Border(), glm::vec4(10, 10, 10, 10)) << "from Button.sprite.json";
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 30, 30}));

    // A path may also carry its extension.
    auto* half = Resources::Load<Sprite>("UI/Half.png");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->Pivot(), glm::vec2(0.5f));
    EXPECT_FALSE(half->HasBorder());
    EXPECT_EQ(half->GetTexture()->Format(), TextureFormat::RGB8);

    // A picture that does not exist is a null result, while a path that climbs out of the content
    // root is an exception.
    EXPECT_EQ(Resources::Load<Sprite>("UI/Missing"), nullptr);
    EXPECT_THROW(Resources::Load<Texture>("../outside"), ResourcePathError);
}

TEST_F(TextureTest, SpritesCutRectanglesFromTheirTexture) {
    auto* tex = Texture::CreateFromImage(ReadData("rgba_2x2.png"));
    ASSERT_NE(tex, nullptr);
    Texture big(200, 100);
    auto* s = Sprite::Create(&big, Rect{50, 25, 100, 50}, {0, 0}, 100, {10, 5, 200, 5});
    ASSERT_NE(s, nullptr);
    // The rectangle as fractions of the texture: 50 / 200, 25 / 100, 100 / 200 and 50 / 100.
    EXPECT_EQ(s->UvRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    // The left border takes 10 of the 100 units of width, so the right one is cut from 200 to 90.
    EXPECT_EQ(s->Border(), glm::vec4(10, 5, 90, 5)) << "borders clamped to the rectangle";
    EXPECT_EQ(s->Pivot(), glm::vec2(0, 0));

    // Reaches to 150 + 100 = 250 on a texture 200 wide. This, the zero width and the null texture
    // each log one error, which makes the three counted below.
    EXPECT_EQ(Sprite::Create(&big, Rect{150, 0, 100, 50}, {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(Sprite::Create(&big, Rect{0, 0, 0, 10}, {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, Rect{0, 0, 1, 1}, {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(app_.Logs().Count(LogLevel::Error, "Sprite"), 3);

    auto* whole = Sprite::Create(tex);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetRect(), (Rect{0, 0, 2, 2}));
    Destroy(tex);
    // The texture is gone after the next frame. The sprite does not keep it alive.
    app_.StepFrames(1);
    EXPECT_EQ(whole->GetTexture(), nullptr) << "the sprite's reference reads empty once the texture is gone";
}

TEST(ImageDecoderTest, ToldApartByTheirFirstBytes) {
    EXPECT_TRUE(ImageDecoder::IsPng(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    // The full eight-byte signature is needed; its first four bytes are not enough.
    EXPECT_FALSE(ImageDecoder::IsPng(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_TRUE(ImageDecoder::IsJpeg(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
    EXPECT_FALSE(ImageDecoder::IsJpeg(std::vector<std::uint8_t>{0xFF, 0xD8}));
}

}  // namespace
