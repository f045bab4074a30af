/*
 * Arranges children in a grid of equal cells, one axis at a time. CalculateLayoutInput reports how
 * much room the grid wants, and SetLayout places the children in the size the rectangle really
 * has. In a flexible grid the height asked for depends on the current width, so the width has to
 * be settled before axis 1 is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Rounds up so that a partly filled row counts as a whole one: 7 children in 3 columns give (7 +
// 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int n = static_cast<int>(RectChildren().size());
    float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float cell = cellSize_[axis] + spacing_[axis];
    int minCount = 1, preferredCount = 1;
    if (axis == 0) {
        if (constraint_ == Constraint::FixedColumnCount) {
            minCount = preferredCount = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            minCount = preferredCount = CeilDiv(n, constraintCount_);
        } else {
            minCount = 1;
            // A flexible grid prefers a roughly square shape: 10 children give ceil(3.16) = 4
            // columns.
            preferredCount = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
    } else {
        if (constraint_ == Constraint::FixedColumnCount) {
            minCount = CeilDiv(n, constraintCount_);
        } else if (constraint_ == Constraint::FixedRowCount) {
            minCount = constraintCount_;
        } else {
            auto* rt = Rect();
            float width = rt ? rt->Size().x : 0;
            // Columns need one gap fewer than their number, so a spacing is added before dividing:
            // without padding, 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The
            // 0.001 keeps rounding error from losing a column that fits exactly.
            int columns = std::max(
                1, static_cast<int>(
                       std::floor((width - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f) /
                                  (cellSize_.x + spacing_.x))));
            minCount = CeilDiv(n, columns);
        }
        preferredCount = minCount;
    }
    minCount = std::max(minCount, 0);
    // No gap follows the last cell, so one spacing comes off again; with no cells only the padding
    // is left.
    float min = padding + cell * static_cast<float>(minCount) - (minCount > 0 ? spacing_[axis] : 0);
    float pref =
        padding + cell * static_cast<float>(preferredCount) - (preferredCount > 0 ? spacing_[axis] : 0);
    SetTotals(axis, min, std::max(min, pref), -1);
}

glm::ivec2 GridLayoutGroup::CellCounts(int n) const {
    auto* rt = Rect();
    glm::vec2 size = rt ? rt->Size() : glm::vec2(0);
    int x = 1, y = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        x = constraintCount_;
        y = n > 0 ? CeilDiv(n, x) : 1;
    } else if (constraint_ == Constraint::FixedRowCount) {
        y = constraintCount_;
        x = n > 0 ? CeilDiv(n, y) : 1;
    } else {
        auto fit = [](float space, float cell, float spacing) {
            if (cell + spacing <= 0) return 1;
            return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
        };
        x = fit(size.x - static_cast<float>(padding_.Horizontal()), cellSize_.x, spacing_.x);
        y = fit(size.y - static_cast<float>(padding_.Vertical()), cellSize_.y, spacing_.y);
        // Only as many cells along the start axis as there are children.
        if (startAxis_ == Axis::Horizontal) {
            // With 2 children and room for 5 columns x becomes 2, so SetLayout's required size
            // covers only columns in use. The row count then follows from n, even beyond the
            // rectangle's height, so that each child has a cell.
            x = std::clamp(x, 1, std::max(1, n));
            y = std::max(1, CeilDiv(n, x));
        } else {
            y = std::clamp(y, 1, std::max(1, n));
            x = std::max(1, CeilDiv(n, y));
        }
    }
    return {x, y};
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    glm::ivec2 counts = CellCounts(n);
    int corner = static_cast<int>(startCorner_);
    // Relies on the order of Corner: odd values are the right-hand corners, 2 and 3 the lower
    // ones.
    bool flipX = corner % 2 == 1, flipY = corner / 2 == 1;
    glm::vec2 required = glm::vec2(counts) * cellSize_ + glm::vec2(counts - 1) * spacing_;
    float start = StartOffset(axis, required[axis]);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % counts.x;
            py = i / counts.x;
        } else {
            px = i / counts.y;
            py = i % counts.y;
        }
        // Mirrors over the full count, so a partly filled row also begins at the start corner: of
        // 3 columns, column 0 becomes 2.
        if (flipX) px = counts.x - 1 - px;
        if (flipY) py = counts.y - 1 - py;
        int p = axis == 0 ? px : py;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], axis,
                          start + (cellSize_[axis] + spacing_[axis]) * static_cast<float>(p),
                          cellSize_[axis]);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("cellSize", cellSize_);
    v.Field("spacing", spacing_);
    v.Field("startCorner", startCorner_);
    v.Field("startAxis", startAxis_);
    v.Field("constraint", constraint_);
    v.Field("constraintCount", constraintCount_);
    // Loading bypasses SetConstraint, so its lower bound is applied again; a count of 0 would make
    // SetLayout divide by zero.
    if (v.Reading() && constraintCount_ < 1) constraintCount_ = 1;
}

}  // namespace engine
