/*
 * Checks random bytes and new GUIDs by properties that practically any good output has, since no
 * exact value can be expected, and checks GUID parsing on fixed texts.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/crypto/Guid.h"
#include "engine/crypto/SecureRandom.h"

using namespace engine::crypto;

TEST(SecureRandomTest, FillsTheAskedLengthWithVaryingBytes) {
    EXPECT_TRUE(RandomBytes(0).empty());
    const auto a = RandomBytes(64);
    const auto b = RandomBytes(64);
    ASSERT_EQ(a.size(), 64u);
    // Two equal draws of 64 bytes would have a chance of 2^-512.
    EXPECT_NE(a, b);
    // 4096 random bytes use nearly every byte value (a stuck generator would not).
    const auto many = RandomBytes(4096);
    std::set<std::uint8_t> values(many.begin(), many.end());
    // A given value is absent from 4096 bytes about once in nine million tries, so 200 leaves a
    // wide margin.
    EXPECT_GT(values.size(), 200u);
}

TEST(GuidTest, NewGuidsAreVersionFourInStandardFormAndDistinct) {
    // The fixed 4 is the version, and [89ab] is a digit whose top two bits are 10, the standard
    // variant.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const Guid g = Guid::NewGuid();
        const std::string text = g.ToString();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_EQ(g.Version(), 4);
        EXPECT_FALSE(g.IsNil());
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(GuidTest, ParseReadsBothFormsAndRefusesOthers) {
    const auto g = Guid::Parse("123E4567-e89b-42d3-a456-426614174000");
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->ToString(), "123e4567-e89b-42d3-a456-426614174000");
    EXPECT_EQ(g->ToHexString(), "123e4567e89b42d3a456426614174000");
    EXPECT_EQ(Guid::Parse("123e4567e89b42d3a456426614174000"), g);
    // In order: empty, one digit short, a wrong separator, a letter outside hex, and 31 digits
    // without hyphens.
    for (const char* bad : {"", "123e4567-e89b-42d3-a456-42661417400", "123e4567-e89b-42d3-a456_426614174000",
                            "123e4567-e89b-42d3-a456-42661417400g", "123e4567e89b42d3a45642661417400"}) {
        EXPECT_FALSE(Guid::Parse(bad).has_value()) << bad;
    }
}
