/*
 * Checks the encoding, decoding and writing of still pictures by sending a generated gradient
 * through the code and comparing pixels. PNG results must match byte for byte, while JPEG results
 * are held to a tolerance because the format is lossy. Encoded bytes are read back with the UI's
 * decoder as well as the JPEG codec, so an encoder and decoder that share a mistake do not simply
 * agree with each other. Writing is tested both directly and through a task that needs the
 * headless application's loop to complete.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/media/ImageFile.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/MediaError.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/ImageDecoder.h"
#include "engine/ui/Texture.h"

namespace engine::media {
namespace {

using namespace std::chrono_literals;

// A picture with detail in every channel: three smooth gradients (JPEG keeps those close).
std::unique_ptr<Texture> MakePicture(int width, int height, TextureFormat format) {
    // Width and height must be at least 2, as the gradients divide by width - 1 and height - 1. At
    // width 40 red runs from 0 at x = 0 to 39 * 255 / 39 = 255 at the right edge. Alpha is x * 3,
    // which stays within a byte up to x = 85.
    auto t = std::make_unique<Texture>(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t->SetPixel(x, y,
                        {static_cast<std::uint8_t>(x * 255 / (width - 1)),
                         static_cast<std::uint8_t>(y * 255 / (height - 1)),
                         static_cast<std::uint8_t>((x + y) * 255 / (width + height)),
                         static_cast<std::uint8_t>(x * 3)});
    return t;
}

// Returns the largest difference found in a red, green or blue value; alpha is left out, so an
// RGBA picture can be compared with a decoded RGB one. The decoded image must be at least as large
// as the expected one, since the loops follow the expected size.
int MaxDifference(const Texture& expected, const ImageDecoder::Image& actual) {
    int worst = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) {
            auto e = expected.GetPixel(x, y);
            // Steps by the decoded image's own channel count. With width 64 and 3 channels, pixel
            // (2, 1) starts at (1 * 64 + 2) * 3 = 198.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(actual.width) +
                                   static_cast<std::size_t>(x)) *
                                  static_cast<std::size_t>(actual.channels);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(e[static_cast<std::size_t>(c)]) -
                                                 int(actual.pixels[i + static_cast<std::size_t>(c)])));
        }
    return worst;
}

TEST(ImageFileTest, PngRoundTripKeepsEveryPixel) {
    for (auto format : {TextureFormat::RGB8, TextureFormat::RGBA8}) {
        const auto pictureOwner = MakePicture(40, 30, format);
        Texture& picture = *pictureOwner;
        const auto bytes = ImageFile::Encode(picture, ImageFormat::Png);
        ASSERT_TRUE(ImageDecoder::IsPng(bytes));
        const auto decoded = ImageDecoder::Decode(bytes);
        EXPECT_EQ(decoded.width, 40);
        EXPECT_EQ(decoded.height, 30);
        // PNG keeps the alpha channel, so an RGBA8 picture comes back with 4 channels and the
        // comparison below covers alpha too.
        EXPECT_EQ(decoded.channels, picture.BytesPerPixel());
        EXPECT_EQ(std::vector<std::uint8_t>(picture.Pixels().begin(), picture.Pixels().end()),
                  decoded.pixels);
    }
}

TEST(ImageFileTest, JpegRoundTripIsCloseAndDropsAlpha) {
    for (auto format : {TextureFormat::RGB8, TextureFormat::RGBA8}) {
        const auto pictureOwner = MakePicture(64, 48, format);
        Texture& picture = *pictureOwner;
        const auto bytes = ImageFile::Encode(picture, ImageFormat::Jpeg, 95);
        ASSERT_TRUE(ImageDecoder::IsJpeg(bytes));
        // Read back by the UI's own decoder and by ours.
        const auto decoded = ImageDecoder::Decode(bytes);
        EXPECT_EQ(decoded.width, 64);
        EXPECT_EQ(decoded.height, 48);
        // Three channels for the RGBA8 picture as well, which shows that alpha was not stored.
        EXPECT_EQ(decoded.channels, 3);
        EXPECT_LE(MaxDifference(picture, decoded), 10);
        // Asking for 4 channels makes the codec fill in alpha. The source picture has alpha 0 at x
        // = 0, so the 255 expected below cannot have come from it.
        const auto ours = JpegCodec::Decode(bytes, 4);
        EXPECT_EQ(ours.channels, 4);
        EXPECT_EQ(ours.pixels[3], 255);
        EXPECT_EQ(ours.pixels[0], decoded.pixels[0]);
    }
    // A lower quality makes a smaller file.
    const auto pictureOwner = MakePicture(64, 48, TextureFormat::RGB8);
    Texture& picture = *pictureOwner;
    EXPECT_LT(ImageFile::Encode(picture, ImageFormat::Jpeg, 30).size(),
              ImageFile::Encode(picture, ImageFormat::Jpeg, 95).size());
}

TEST(ImageFileTest, ReadsAJpegMadeByCjpeg) {
    const auto bytes = testing::ReadBytes(std::filesystem::path(MIROVA_TEST_DATA_DIR) / "gradient.jpg");
    const auto image = JpegCodec::Decode(bytes);
    ASSERT_EQ(image.width, 24);
    ASSERT_EQ(image.height, 16);
    int worst = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * 24 + x) * 3);
            // The file holds red = x * 10, green = y * 15 and a constant blue of 128, so the last
            // pixel (23, 15) should be near 230, 225, 128.
            worst = std::max({worst, std::abs(image.pixels[i] - x * 10),
                              std::abs(image.pixels[i + 1] - y * 15), std::abs(image.pixels[i + 2] - 128)});
        }
    EXPECT_LE(worst, 3);
}

TEST(ImageFileTest, DamagedOrForeignBytesAreRefused) {
    const auto good = ImageFile::Encode(*MakePicture(16, 16, TextureFormat::RGB8), ImageFormat::Jpeg);
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 20),  // the header cut short
    };
    for (const auto& bytes : cases) EXPECT_THROW(JpegCodec::Decode(bytes), MediaError);
    // A 4 by 4 RGB picture takes 48 bytes, so 47 is one short.
    EXPECT_THROW(JpegCodec::Encode(4, 4, 3, std::vector<std::uint8_t>(47)), std::invalid_argument);
    // 4 * 4 * 2 is 32, so the buffer fits its size and the channel count of 2 is what gets
    // refused.
    EXPECT_THROW(JpegCodec::Encode(4, 4, 2, std::vector<std::uint8_t>(32)), std::invalid_argument);
    // These bytes are whole, so the limit of 100 causes the refusal: 16 by 16 is 256 pixels.
    EXPECT_THROW(JpegCodec::Decode(good, 3, 100), MediaError);  // larger than allowed
}

TEST(ImageFileTest, FormatFollowsTheExtension) {
    EXPECT_EQ(ImageFile::FormatForPath("a/b.png"), ImageFormat::Png);
    EXPECT_EQ(ImageFile::FormatForPath("b.PNG"), ImageFormat::Png);
    EXPECT_EQ(ImageFile::FormatForPath("b.jpg"), ImageFormat::Jpeg);
    EXPECT_EQ(ImageFile::FormatForPath("b.JPEG"), ImageFormat::Jpeg);
    // The last extension decides, so "b.png.tmp" counts as tmp, and "png" without a dot has no
    // extension at all.
    for (const char* name : {"b.gif", "b", "png", "b.png.tmp"})
        EXPECT_THROW(ImageFile::FormatForPath(name), MediaError) << name;
}

TEST(ImageFileTest, WrittenFilesArePrivateAndWhole) {
    engine::testing::TempDir dir;
    const auto pictureOwner = MakePicture(20, 10, TextureFormat::RGB8);
    Texture& picture = *pictureOwner;
    // The photos folder does not exist yet; writing has to create it.
    ImageFile::Write(picture, dir / "photos" / "a.png");
    ImageFile::Write(picture, dir / "photos" / "a.jpg");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "photos" / "a.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing but the two files: no temporary left behind.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / "photos")) {
        (void)e;
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ImageDecoder::Decode(testing::ReadBytes(dir / "photos" / "a.png")).pixels,
              std::vector<std::uint8_t>(picture.Pixels().begin(), picture.Pixels().end()));
    // JPEG does not keep exact pixels, so the width stands in for a successful decode.
    EXPECT_EQ(ImageDecoder::Decode(testing::ReadBytes(dir / "photos" / "a.jpg")).width, 20);
    // A folder that cannot be made.
    ImageFile::WriteBytes(dir / "file", std::vector<std::uint8_t>{1});
    // A regular file sits where the parent folder would have to be.
    EXPECT_THROW(ImageFile::Write(picture, dir / "file" / "b.png"), MediaError);
}

TEST(ImageFileTest, WriteAsyncCompletesOnTheMainLoopWithThePixelsOfTheCall) {
    engine::testing::HeadlessApp app;
    engine::testing::TempDir dir;
    auto pictureOwner = MakePicture(32, 32, TextureFormat::RGBA8);
    Texture& picture = *pictureOwner;
    // A copy of its own, because the picture is changed while the task may still be running.
    const std::vector<std::uint8_t> before(picture.Pixels().begin(), picture.Pixels().end());
    auto task = ImageFile::WriteAsync(picture, dir / "async.png");
    picture.SetPixel(0, 0, {1, 2, 3, 4});  // later changes are not in the file
    ASSERT_TRUE(app.RunUntilRealtime([&] { return task.IsCompleted(); }, 10s));
    EXPECT_EQ(task.Result(), dir / "async.png");
    EXPECT_EQ(ImageDecoder::Decode(testing::ReadBytes(dir / "async.png")).pixels, before);

    auto bad = ImageFile::WriteAsync(picture, dir / "async.bmp");
    // The unsupported extension is found during the call, so the task is complete before the loop
    // runs. The error still comes out of Result() and not out of WriteAsync.
    ASSERT_TRUE(bad.IsCompleted());
    EXPECT_THROW(bad.Result(), MediaError);
}

}  // namespace
}  // namespace engine::media
