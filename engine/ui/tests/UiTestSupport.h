/*
 * Gives the UI tests a common base: a headless app with the UI registered, plus helpers that build
 * canvases and rectangles in a line or two. A test derives from the fixture, makes a canvas, hangs
 * elements under its transform and steps app_ to let frames run.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"

namespace engine::uitest {

// An app on a step clock with the UI registered and a content root of test pictures.
class UiTest : public ::testing::Test {
protected:
    // The app is built before the registrations run, and both are done before a derived fixture's
    // constructor makes its first component. The data directory macro must be a string literal,
    // since it is joined to the suffix at compile time.
    UiTest() : app_(1.0 / 60.0, MIROVA_TEST_DATA_DIR "/content") {
        RegisterUiComponents();
        RegisterUiResourceLoaders();
    }

    // A root canvas scaled from a 1080 x 1920 reference.
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0) {
        auto* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(match);
        return canvas;
    }

    // Anchors and pivot go in first because size and position are relative to them. The size delta
    // is added to the span between the anchors: when they coincide it is the size itself, and when
    // they lie at opposite corners, 0 means as large as the parent.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, glm::vec2 anchorMin,
                                   glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                   glm::vec2 sizeDelta) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // A fixed-size element centred in its parent.
    static RectTransform* MakeBox(const std::string& name, Transform* parent, glm::vec2 position,
                                  glm::vec2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    // An element filling its parent.
    static RectTransform* MakeFill(const std::string& name, Transform* parent) {
        return MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }

    // gtest builds a new fixture for each test, so each one starts with an app of its own.
    testing::HeadlessApp app_;
};

// The four values are compared one by one with non-fatal checks, so a failure shows which of them
// differ.
inline void ExpectRectNear(const Rect& actual, const Rect& expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.width, expected.width, eps) << "width";
    EXPECT_NEAR(actual.height, expected.height, eps) << "height";
}

}  // namespace engine::uitest
