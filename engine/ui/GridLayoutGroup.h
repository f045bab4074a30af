#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays its children out in cells of one size, filling rows (or columns)
// from the start corner. The number of columns or rows can be fixed;
// otherwise as many columns fit the width as there is room for.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s) { cellSize_ = s; }
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s) { spacing_ = s; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    void SetConstraint(Constraint c, int count) {
        constraint_ = c;
        constraintCount_ = count < 1 ? 1 : count;
    }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void VisitFields(FieldVisitor& v) override;

private:
    // Columns and rows for `count` children in the current rectangle.
    glm::ivec2 CellCounts(int count) const;

    glm::vec2 cellSize_{100, 100};
    glm::vec2 spacing_{0, 0};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft",
                        "LowerRight");
MIROVA_NAMED_ENUM_FIELD(engine::GridLayoutGroup::Axis, "Horizontal", "Vertical");
MIROVA_NAMED_ENUM_FIELD(engine::GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount");
