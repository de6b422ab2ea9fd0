#pragma once
// Text: a line or block of text drawn in its rectangle with a size, colour and alignment.

#include <string>

#include "platform/content/asset.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  std::string text;
  /// Reference pixels; at least 1.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Empty: the game's default face.
  Asset<const Font> font;

  static void Describe(Fields<Text>& f);
};
