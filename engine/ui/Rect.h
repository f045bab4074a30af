#pragma once

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size. In the UI's
// screen space x grows to the right and y upwards, in pixels from the
// lower-left corner of the screen.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return MinMax(min.x, min.y, max.x, max.y); }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Lower and left edges inside, upper and right edges outside, so that
    // rectangles which share an edge never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    // The common part (empty, of zero size, when they do not overlap).
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return MinMax(x0, y0, x1, y1);
    }
    Rect Encapsulate(const Rect& o) const {
        return MinMax(std::min(x, o.x), std::min(y, o.y), std::max(XMax(), o.XMax()),
                      std::max(YMax(), o.YMax()));
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Authored as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Read(const nlohmann::json& j, Rect& v, FieldVisitor&) {
        detail::ExpectArray(j, 4);
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    }
    static nlohmann::json Write(const Rect& v, FieldVisitor&) { return {v.x, v.y, v.width, v.height}; }
};

}  // namespace engine
