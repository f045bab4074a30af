#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/characters/props/MakeValueByRandomWithRatio.h"

using namespace mirova;

namespace {

using Pick = MakeValueByRandomWithRatio<int>;

std::vector<ValueWithRatio<int>> Values(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<ValueWithRatio<int>> out;
    for (auto [value, ratio] : pairs) out.push_back(ValueWithRatio<int>::Instance(value, ratio));
    return out;
}

// Each draw of the expanded list maps to one element; the order of the list
// decides which range of draws belongs to which element.
TEST(WeightedPick, DrawsMapToElementsByTheirRatiosInListOrder) {
    struct Case {
        std::vector<ValueWithRatio<int>> list;
        std::vector<int> byDraw;  // the value each draw 0, 1, ... gives
    };
    const std::vector<Case> cases = {
        {Values({{1, 1}, {2, 3}}), {1, 2, 2, 2}},
        {Values({{2, 3}, {1, 1}}), {2, 2, 2, 1}},
        {Values({{5, 0}, {1, 1}, {2, 3}}), {1, 2, 2, 2}},
        {Values({{7, -2}, {8, 2}, {9, 0}}), {8, 8}},
        {Values({{4, 1}}), {4}},
    };
    for (const auto& c : cases) {
        auto pick = Pick::Instance(c.list);
        ASSERT_EQ(pick.TotalRatio(), static_cast<std::int64_t>(c.byDraw.size()));
        for (size_t i = 0; i < c.byDraw.size(); ++i) {
            auto got = pick.PickAt(static_cast<std::int64_t>(i));
            ASSERT_TRUE(got.has_value()) << "draw " << i;
            EXPECT_EQ(got->Value(), c.byDraw[i]) << "draw " << i;
        }
        EXPECT_FALSE(pick.PickAt(pick.TotalRatio()).has_value()) << "a draw past the end";
    }
}

// With a fixed seed the picks follow the weights: (1, ratio 1) and (2, ratio 3)
// come up about a quarter and three quarters of the time, (5, ratio 0) never.
TEST(WeightedPick, PicksFollowTheWeightsWithAFixedSeed) {
    SharedRandom::InitState(20261226);
    auto pick = Pick::Instance(Values({{1, 1}, {5, 0}, {2, 3}}));
    std::map<int, int> counts;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        auto got = pick.Invoke();
        ASSERT_TRUE(got.has_value());
        ++counts[got->Value()];
    }
    EXPECT_EQ(counts.count(5), 0u) << "a ratio of 0 never comes up";
    EXPECT_NEAR(counts[1] / static_cast<double>(draws), 0.25, 0.02);
    EXPECT_NEAR(counts[2] / static_cast<double>(draws), 0.75, 0.02);
    EXPECT_EQ(counts[1] + counts[2], draws);
}

TEST(WeightedPick, TheSameSeedGivesTheSamePicks) {
    auto pick = Pick::Instance(Values({{1, 2}, {2, 5}, {3, 1}}));
    auto run = [&] {
        SharedRandom::InitState(7);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(pick.Invoke()->Value());
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(WeightedPick, NoPositiveRatioPicksNothing) {
    EXPECT_FALSE(Pick::Instance({}).Invoke().has_value());
    EXPECT_FALSE(Pick::Instance(Values({{1, 0}, {2, -3}})).Invoke().has_value());
}

// Ratios are summed, not expanded, and the sum does not overflow.
TEST(WeightedPick, HugeRatiosNeitherOverflowNorAllocate) {
    auto pick = Pick::Instance(Values({{1, 2147483647}, {2, 2147483647}}));
    EXPECT_EQ(pick.TotalRatio(), 2LL * 2147483647LL);
    EXPECT_EQ(pick.PickAt(2147483646)->Value(), 1);
    EXPECT_EQ(pick.PickAt(2147483647)->Value(), 2);
    SharedRandom::InitState(1);
    for (int i = 0; i < 100; ++i) {
        std::int64_t r = Pick::MakeRandom(pick.TotalRatio());
        ASSERT_GE(r, 0);
        ASSERT_LT(r, pick.TotalRatio());
    }
}

}  // namespace
