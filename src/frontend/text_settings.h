#pragma once
// TextSettings: gives every UI text of the loaded scenes one font, on demand (a button or a
// designer's call; nothing runs it at start).

#include <vector>

#include "platform/content/asset.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/ui/font.h"

class Text;
template <class T>
class Fields;

class TextSettings : public Script {
 public:
  Asset<const Font> globalFontStyle;
  std::vector<Ref<Text>> textsInTHeScene;

  void ApplyGlobalFont();

  static void Describe(Fields<TextSettings>& f);
};
