/*
 * Measures UI texts with the fonts and wrapping the renderer's helpers provide, and reports those
 * that do not fit their boxes. Overflows walks the scene and hands each text, scaled to its
 * canvas, to Misfit, which returns a reason or an empty string. Both share one font atlas, which
 * must be baked again whenever a face is added.
 */
#include "platform/render/text_fit.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/text_wrap.h"
#include "platform/render/ui_fonts.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Half a pixel of rounding either way is not an overflow.
constexpr float kFitSlack = 0.5f;

std::string PixelText(float value) { return std::to_string(static_cast<int>(std::lround(value))) + " px"; }

// The scale of the canvas a text is drawn in, as the UI tree hands it down (1 at the reference shape).
float TextCanvasScale(const GameObject& object) {
  // Overwritten on the way up, so the outermost canvas wins over nested ones.
  const Canvas* top = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) top = c;
  return top ? top->frame().scale.y : 1.0f;
}

// Goes depth first, a parent's texts before its children's, and does not test whether objects are
// active.
void CollectSceneTexts(GameObject& object, std::vector<Text*>& out) {
  for (Text* t : object.GetComponents<Text>()) out.push_back(t);
  for (std::size_t i = 0; i < object.childCount(); ++i) CollectSceneTexts(*object.child(i), out);
}

}  // namespace

TextFitCheck::TextFitCheck(const std::filesystem::path& defaultFace) : atlas_(std::make_unique<ImFontAtlas>()) {
  fonts_ = std::make_unique<UiFonts>(*atlas_, defaultFace);
  Rebuild();
}

TextFitCheck::~TextFitCheck() = default;

void TextFitCheck::Rebuild() {
  // Baking fills every face's glyph metrics, which is all measuring needs (no texture is made).
  atlas_->Build();
}

std::string TextFitCheck::Misfit(std::string_view text, float fontSize, float width, float height,
                                 const std::filesystem::path& font) {
  // Has to come before Face and any measuring, since a newly added face has no glyph metrics until
  // it is baked.
  if (fonts_->Add(font)) Rebuild();
  const float pixels = std::max(1.0f, fontSize);
  ImFont* face = fonts_->Face(font, pixels);
  const auto measure = [&](std::string_view line) {
    return face->CalcTextSizeA(pixels, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
  };
  const std::vector<std::string_view> lines = WrapText(text, width, measure);
  // Width is checked before height and the first line too wide ends the check, so a text reports
  // one problem at most.
  for (const std::string_view line : lines)
    if (const float w = measure(line); w > width + kFitSlack)
      return "\"" + std::string(line) + "\" is " + PixelText(w) + " wide, the box " + PixelText(width);
  // Each line counts as one font size high: three lines at 20 px need 60, so a box of 59.6 passes
  // within the slack and one of 59 does not.
  const float needed = pixels * static_cast<float>(lines.size());
  if (needed > height + kFitSlack)
    return std::to_string(lines.size()) + " line(s) of " + PixelText(pixels) + " need " + PixelText(needed) + ", the box is " +
           PixelText(height) + " high";
  return {};
}

std::vector<TextOverflow> TextFitCheck::Overflows(const Scene& scene) {
  std::vector<Text*> texts;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) CollectSceneTexts(*scene.root(i), texts);
  std::vector<TextOverflow> out;
  for (const Text* text : texts) {
    if (text->text.empty()) continue;
    const GameObject& object = *text->gameObject();
    const UiRect box = ScreenRectOf(object);
    // The font size is scaled to match the box on screen: size 24 on a canvas scaled by 1.5 is
    // measured at 36 px.
    const std::string why = Misfit(text->text, static_cast<float>(text->fontSize) * TextCanvasScale(object), box.size.x,
                                   box.size.y, text->font ? text->font->file : std::filesystem::path());
    if (!why.empty()) out.push_back({object.path(), text->text, why});
  }
  return out;
}
