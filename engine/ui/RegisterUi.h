#pragma once

namespace engine {

// Registers the UI's component classes by name for scene and template files
// (RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button,
// Toggle, ToggleGroup, ScrollRect, the layout groups, LayoutElement, the
// fitters, RectMask2D, LinkClickHandler).
void RegisterUiComponents();
// Registers the loaders of the UI's assets: Texture and Sprite from .png,
// .jpg and .jpeg files (a sprite's settings from an optional
// "<name>.sprite.json" next to the picture), Font from .ttf, .otf and .ttc.
void RegisterUiResourceLoaders();

}  // namespace engine
