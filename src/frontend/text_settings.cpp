/*
 * Searches for the UI texts, hidden ones included, overwrites the font of each and keeps links to
 * them for the inspector.
 */
#include "frontend/text_settings.h"

#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

void TextSettings::Describe(Fields<TextSettings>& f) {
  f.Field("globalFontStyle", &TextSettings::globalFontStyle).Help("a .ttf content path; empty: the game's default face");
  f.Field("textsInTHeScene", &TextSettings::textsInTHeScene).Help("filled by ApplyGlobalFont");
  f.Method("ApplyGlobalFont", &TextSettings::ApplyGlobalFont);
}

void TextSettings::ApplyGlobalFont() {
  // Starting from an empty list keeps a second call from listing the same texts twice.
  textsInTHeScene.clear();
  for (Text* text : FindObjectsOfType<Text>(/*includeInactive=*/true)) {
    textsInTHeScene.emplace_back(text);
    text->font = globalFontStyle;
  }
}
