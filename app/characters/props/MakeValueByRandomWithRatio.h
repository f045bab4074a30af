#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/characters/props/SharedRandom.h"
#include "app/characters/props/ValueWithRatio.h"

namespace mirova {

// Picks one element of a list at random, each with the chance of its ratio
// among the sum of the positive ratios. The draw indexes the list as if each
// element stood in it `Ratio` times, in order; the weights are summed rather
// than the list expanded, so a large ratio costs no memory.
template <class T>
class MakeValueByRandomWithRatio {
public:
    explicit MakeValueByRandomWithRatio(std::vector<ValueWithRatio<T>> list) : list(std::move(list)) {}
    static MakeValueByRandomWithRatio Instance(std::vector<ValueWithRatio<T>> list) {
        return MakeValueByRandomWithRatio(std::move(list));
    }

    // The chosen element; nothing when no element has a positive ratio.
    std::optional<ValueWithRatio<T>> Invoke() const {
        const std::int64_t count = TotalRatio();
        if (count <= 0) return std::nullopt;
        return PickAt(MakeRandom(count));
    }

    // The element at `index` of the expanded list (index in [0, TotalRatio())).
    std::optional<ValueWithRatio<T>> PickAt(std::int64_t index) const {
        if (index < 0) return std::nullopt;
        for (const auto& e : list) {
            if (e.Ratio() <= 0) continue;
            if (index < e.Ratio()) return e;
            index -= e.Ratio();
        }
        return std::nullopt;
    }

    // The length of the expanded list: the sum of the positive ratios.
    std::int64_t TotalRatio() const {
        std::int64_t total = 0;
        for (const auto& e : list)
            if (e.Ratio() > 0) total += e.Ratio();
        return total;
    }

    // A uniform integer in [0, count) from the app's shared generator.
    static std::int64_t MakeRandom(std::int64_t count) { return SharedRandom::Range(0, count); }

    const std::vector<ValueWithRatio<T>>& GetList() const { return list; }

private:
    std::vector<ValueWithRatio<T>> list;
};

}  // namespace mirova
