#pragma once
// Shapes of the UI in the unit square of a widget's rectangle (0..1 each way, y up), before they
// are stretched onto the screen: the visible part of a filled image, the filled part of a slider.
//
// Fill origins: the straight fills start at the left or bottom (0) or the right or top (1);
// Radial90 turns about a corner (0 bottom left, 1 bottom right, 2 top right, 3 top left),
// Radial180 about the middle of an edge and Radial360 about the centre starting toward an edge
// (0 bottom, 1 right, 2 top, 3 left): both counted round anticlockwise from the bottom.

#include <vector>

#include "platform/math/types.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"

/// The visible part of an image as a fan: the first point is the hub, the rest go round its
/// edge in order. Empty when nothing shows (amount 0). Simple images are the whole square.
std::vector<Vector2> FilledShape(ImageType type, FillMethod method, int origin, bool clockwise, float amount);

/// The filled part of a slider's bar, `fraction` (0..1) of it from the side the direction starts at.
UiRect SliderFill(const UiRect& bar, SliderDirection direction, float fraction);
