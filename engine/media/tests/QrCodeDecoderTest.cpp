/*
 * Feeds one fixture picture through the QR decoder and the camera conversion, altered in the ways
 * a camera frame may differ from the printed code. The fixture is brought to four-channel form
 * once, and small pure helpers then mirror, flip, halve or embed a copy, so each case builds its
 * input by chaining them. The same halving and mirroring serve as the reference for the conversion
 * under test. Blank, damaged and wrongly sized input covers the two failure paths: an empty result
 * for an unreadable picture, an exception for impossible arguments.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MediaTestSupport.h"
#include "engine/media/CameraImageConversion.h"
#include "engine/media/QrCodeDecoder.h"
#include "engine/ui/ImageDecoder.h"

namespace engine::media {
namespace {

// The text stored in the fixture's code; a changed qr-event.png needs a matching change here.
constexpr const char* kEventLink = "https://mirova.example/ev-001/3";

// Tightly packed RGBA, row after row with no padding, which At relies on. In a picture 10 wide,
// pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. At checks no bounds and is not const, so the
// helpers take their picture by value.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint8_t* At(int x, int y) { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
};

Picture LoadFixture() {
    const auto image = ImageDecoder::Decode(
        testing::ReadBytes(std::filesystem::path(MIROVA_TEST_DATA_DIR) / "qr-event.png"));
    Picture p{image.width, image.height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(image.width * image.height * 4))};
    // Drops whatever alpha the file has and writes 255. Reading three colours per pixel needs an
    // image of at least three channels; with fewer, the index would run into the next pixel.
    for (int i = 0; i < image.width * image.height; ++i)
        for (int c = 0; c < 4; ++c)
            p.rgba[static_cast<std::size_t>(i * 4 + c)] =
                c < 3 ? image.pixels[static_cast<std::size_t>(i * image.channels + c)] : 255;
    return p;
}

Picture Mirrored(Picture p) {
    Picture out = p;
    // Reads from the copy p and writes to out, so no pixel is overwritten before it is used. In a
    // row of 4, column 0 receives column 3.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) std::copy_n(p.At(p.width - 1 - x, y), 4, out.At(x, y));
    return out;
}

Picture UpsideDown(Picture p) {
    Picture out = p;
    // Swaps rows but keeps columns, so the result is a mirror image too, not a turn by 180
    // degrees.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) std::copy_n(p.At(x, p.height - 1 - y), 4, out.At(x, y));
    return out;
}

// Half size, rounded down, averaging each 2 x 2 block (what a camera frame is reduced to before reading).
Picture HalfSize(Picture p) {
    // An odd last column or row is dropped: 5 x 3 becomes 2 x 1, and the highest source column
    // read is 2 * 1 + 1 = 3. The bytes are added as int, so four values of 255 do not overflow,
    // and the division cuts the fraction: 10, 20, 30 and 41 give 25.
    Picture out{p.width / 2, p.height / 2, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width * out.height * 4));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c)
                out.At(x, y)[c] =
                    static_cast<std::uint8_t>((p.At(2 * x, 2 * y)[c] + p.At(2 * x + 1, 2 * y)[c] +
                                               p.At(2 * x, 2 * y + 1)[c] + p.At(2 * x + 1, 2 * y + 1)[c]) /
                                              4);
    return out;
}

// The code somewhere in a larger, tinted camera-like frame.
Picture InAScene(Picture p) {
    // With the offset of (211, 97) used below, the code may be at most 269 wide and 263 high;
    // larger pictures would be written outside the frame.
    Picture out{480, 360, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width * out.height * 4));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            auto* px = out.At(x, y);
            // Red runs from 90 to 149 and green from 80 to 129, so the background is neither flat
            // nor as dark or bright as the code. At (10, 5) red is 90 + 85 % 60 = 115.
            px[0] = static_cast<std::uint8_t>(90 + (x * 7 + y * 3) % 60);
            px[1] = static_cast<std::uint8_t>(80 + (x + y) % 50);
            px[2] = 70;
            px[3] = 255;
        }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            auto* src = p.At(x, y);
            // Both offsets are odd, so when HalfSize follows, its 2 x 2 blocks mix the code's edge
            // with the background. White paper becomes 255 * 0.8 + 20 = 224 and black ink 20.
            auto* dst = out.At(x + 211, y + 97);
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(src[c] * 0.8 + 20);  // dimmer paper
        }
    return out;
}

TEST(QrCodeDecoderTest, ReadsTheCodeAsTheCameraMayDeliverIt) {
    struct Case {
        const char* name;
        std::function<Picture(Picture)> transform;
    };
    const std::vector<Case> cases = {
        {"as printed", [](Picture p) { return p; }},
        {"mirrored", Mirrored},
        {"upside down", UpsideDown},
        {"half size and mirrored", [](Picture p) { return Mirrored(HalfSize(p)); }},
        {"in a larger scene", InAScene},
        {"in a scene, halved, mirrored", [](Picture p) { return Mirrored(HalfSize(InAScene(p))); }},
    };
    QrCodeDecoder decoder;  // one decoder for the whole stream of frames
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = c.transform(LoadFixture());
        // A missing result shows up as "(none)" next to the case name from the trace, instead of
        // ending the test on an empty optional.
        EXPECT_EQ(decoder.Decode(picture.rgba, picture.width, picture.height).value_or("(none)"), kEventLink);
    }
}

TEST(QrCodeDecoderTest, ReadsRgbAndGreyPixels) {
    const Picture picture = LoadFixture();
    std::vector<std::uint8_t> rgb, grey;
    // Walks in steps of four bytes; the red value alone stands for grey.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]});
        grey.push_back(picture.rgba[i]);
    }
    QrCodeDecoder decoder;
    EXPECT_EQ(decoder.Decode(rgb, picture.width, picture.height, 3).value_or(""), kEventLink);
    EXPECT_EQ(decoder.Decode(grey, picture.width, picture.height, 1).value_or(""), kEventLink);
}

TEST(QrCodeDecoderTest, NoCodeGivesNothingAndBadSizesAreRefused) {
    QrCodeDecoder decoder;
    const auto blank = testing::SolidRgba(200, 200, {200, 200, 200});
    EXPECT_FALSE(decoder.Decode(blank, 200, 200).has_value());
    // Half the code covered: unreadable, not a wrong text.
    Picture damaged = LoadFixture();
    // Paints the upper half white. QR error correction restores at most about 30 percent, so the
    // decoder has to give up.
    for (int y = 0; y < damaged.height / 2; ++y)
        for (int x = 0; x < damaged.width; ++x) std::fill_n(damaged.At(x, y), 3, 255);
    EXPECT_FALSE(decoder.Decode(damaged.rgba, damaged.width, damaged.height).has_value());

    // The buffer must match the size exactly, and too many bytes are refused as well: 200 x 199
    // needs 159200, while blank holds 160000.
    EXPECT_THROW(decoder.Decode(blank, 200, 199), std::invalid_argument);
    EXPECT_THROW(decoder.Decode(blank, 0, 0), std::invalid_argument);
    EXPECT_THROW(decoder.Decode(blank, 100, 100, 2), std::invalid_argument);
}

TEST(CameraImageConversionTest, HalvesAndMirrorsAsTheReaderExpects) {
    // The converted camera picture equals the reference halving and mirroring above.
    const Picture scene = InAScene(LoadFixture());
    // The first option is the reduction factor, the second asks for mirroring.
    const auto half = CameraImageConversion::ToRgba(scene.rgba, scene.width, scene.height, 4, {2, true});
    const Picture expected = Mirrored(HalfSize(scene));
    EXPECT_EQ(half.width, expected.width);
    EXPECT_EQ(half.height, expected.height);
    int worst = 0;
    // Bytes are promoted to int before the subtraction, so a negative difference is kept for abs.
    for (std::size_t i = 0; i < half.rgba.size(); ++i)
        worst = std::max(worst, std::abs(half.rgba[i] - expected.rgba[i]));
    EXPECT_LE(worst, 1);  // rounding of the mean
    QrCodeDecoder decoder;
    EXPECT_EQ(decoder.Decode(half.rgba, half.width, half.height).value_or(""), kEventLink);

    // Odd sizes round toward zero; grey and RGB come out as opaque RGBA; full size keeps pixels.
    const std::vector<std::uint8_t> grey = {10, 20,  30,  40,  50,  60,  70, 80,
                                            90, 100, 110, 120, 130, 140, 150};  // 5 x 3
    // The first block is 10, 20, 60, 70 with mean 40, the second 30, 40, 80, 90 with mean 60. The
    // fifth column and third row have no partner and drop out.
    const auto g = CameraImageConversion::ToRgba(grey, 5, 3, 1, {2, false});
    EXPECT_EQ(g.width, 2);
    EXPECT_EQ(g.height, 1);
    EXPECT_EQ(g.rgba, (std::vector<std::uint8_t>{40, 40, 40, 255, 60, 60, 60, 255}));
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6};  // 2 x 1
    EXPECT_EQ(CameraImageConversion::ToRgba(rgb, 2, 1, 3, {1, true}).rgba,
              (std::vector<std::uint8_t>{4, 5, 6, 255, 1, 2, 3, 255}));
    EXPECT_THROW(CameraImageConversion::ToRgba(rgb, 2, 1, 3, {4, false}), std::invalid_argument);
    // Three RGB pixels need 9 bytes and only 6 are given.
    EXPECT_THROW(CameraImageConversion::ToRgba(rgb, 3, 1, 3, {1, false}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::media
