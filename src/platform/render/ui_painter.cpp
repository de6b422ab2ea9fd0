/*
 * Turns UI items, minimap blips, the ad banner and the video countdown into shapes in one ImGui
 * draw list. Rectangles come in reference pixels with y up; ToPixels maps them to target pixels
 * with y down, and scale_ converts lengths. Item picks Image, Slider or Text by kind, and the
 * banner and countdown reuse Rect and Text. Later calls draw over earlier ones, so the caller sets
 * the stacking. The painter keeps references to the list, fonts and sprites, which must outlive
 * it.
 */
#include "platform/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/math/conventions.h"
#include "platform/render/sprite_textures.h"
#include "platform/render/text_wrap.h"
#include "platform/render/ui_fonts.h"
#include "platform/render/ui_geometry.h"
#include "platform/render/ui_overlay.h"
#include "platform/ui/reference_canvas.h"

namespace {

ImU32 Packed(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 Im(Vector2 v) { return ImVec2(v.x, v.y); }

ImTextureID TextureId(std::uint32_t texture) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)); }

bool VerticallyMiddle(TextAnchor a) {
  return a == TextAnchor::MiddleLeft || a == TextAnchor::MiddleCenter || a == TextAnchor::MiddleRight;
}
bool AtBottom(TextAnchor a) {
  return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight;
}
bool Centred(TextAnchor a) {
  return a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter || a == TextAnchor::LowerCenter;
}
bool RightAligned(TextAnchor a) {
  return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}

}  // namespace

// The two scales differ when the target is not 16:9: 1920x1440 gives 1.5 across and 2 up.
UiPainter::UiPainter(ImDrawList& list, PixelSize target, const UiFonts& fonts, SpriteTextures& sprites)
    : list_(list),
      target_(target),
      scale_(static_cast<float>(target.width) / ReferenceCanvas::kWidth,
             static_cast<float>(target.height) / ReferenceCanvas::kHeight),
      fonts_(fonts),
      sprites_(sprites) {}

Vector2 UiPainter::ToPixels(Vector2 reference) const {
  return ReferenceCanvas::ToWindow(reference, Vector2(static_cast<float>(target_.width), static_cast<float>(target_.height)));
}

void UiPainter::Item(const UiDrawItem& item) {
  switch (item.kind) {
    case UiDrawItem::Kind::Image:
      return Image(item);
    case UiDrawItem::Kind::Slider:
      return Slider(item);
    case UiDrawItem::Kind::Text:
      return Text(item.text, item.rect, item.alignment, static_cast<float>(item.fontSize) * item.canvasScale.y, item.color,
                  item.font ? item.font->file : std::filesystem::path());
  }
}

void UiPainter::Image(const UiDrawItem& item) {
  const Color color = item.color;
  const std::vector<Vector2> fan = FilledShape(item.imageType, item.fillMethod, item.fillOrigin, item.fillClockwise,
                                               item.fillAmount);
  // An amount of 0 gives an empty fan; returning here leaves the draw list untouched.
  if (fan.size() < 3) return;

  const std::uint32_t texture = sprites_.Get(item.sprite);
  if (texture) list_.PushTextureID(TextureId(texture));
  // Without a sprite every vertex samples the font atlas's white pixel, so only the colour shows.
  // That relies on the atlas being the list's current texture.
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const ImU32 packed = Packed(color);
  // A fan of n points makes n - 2 triangles: the plain square has 4 vertices and 2 triangles, (0,
  // 1, 2) and (0, 2, 3). The reserved counts must match what is written below exactly.
  const int triangles = static_cast<int>(fan.size()) - 2;
  list_.PrimReserve(triangles * 3, static_cast<int>(fan.size()));
  // Read after reserving: a full draw list starts a new vertex range there.
  const auto base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
  for (const Vector2& p : fan) {
    const Vector2 at = ToPixels(item.rect.min + p * item.rect.size);
    // Sprite rows run from the top, the unit square from the bottom.
    const ImVec2 uv = texture ? ImVec2(p.x, 1.0f - p.y) : white;
    list_.PrimWriteVtx(Im(at), uv, packed);
  }
  for (int i = 1; i <= triangles; ++i) {
    list_.PrimWriteIdx(base);
    list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  // Brings the atlas texture back for the texts and plain shapes that follow.
  if (texture) list_.PopTextureID();
}

void UiPainter::Slider(const UiDrawItem& item) {
  const UiRect fill = SliderFill(item.rect, item.direction, item.fillAmount);
  if (fill.size.x > 0 && fill.size.y > 0) Rect(fill, item.fillColor);
}

void UiPainter::Rect(const UiRect& rect, const Color& color) {
  // ToPixels flips y, so the reference rectangle's top-left is its (min.x, max.y).
  const Vector2 topLeft = ToPixels({rect.min.x, rect.max().y});
  const Vector2 bottomRight = ToPixels({rect.max().x, rect.min.y});
  list_.AddRectFilled(Im(topLeft), Im(bottomRight), Packed(color));
}

// Wraps the text to the rectangle's width in target pixels, places the whole block vertically,
// then each line horizontally by its own width. Nothing is clipped: text that is too long runs out
// of the rectangle.
void UiPainter::Text(std::string_view text, const UiRect& rect, TextAnchor alignment, float fontSize,
                     const Color& color, const std::filesystem::path& fontFile) {
  // Glyphs follow the vertical scale alone, while the wrap width follows the horizontal one, so
  // line breaks can change with the target's shape. Size 26 on a 1080 px high target becomes 39
  // px, drawn from the 72 px bake.
  const float pixels = std::max(1.0f, fontSize) * scale_.y;
  ImFont* face = fonts_.Face(fontFile, pixels);
  const Vector2 topLeft = ToPixels({rect.min.x, rect.max().y});
  const Vector2 bottomRight = ToPixels({rect.max().x, rect.min.y});
  const float wrapWidth = bottomRight.x - topLeft.x;

  // Measures with the face and size used for drawing, or lines could break in the wrong place.
  // WrapText does the breaking, so ImGui gets no wrap width. The end pointer is needed because the
  // views are not null-terminated.
  const std::vector<std::string_view> lines = WrapText(text, wrapWidth, [&](std::string_view line) {
    return face->CalcTextSizeA(pixels, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
  });

  const float height = pixels * static_cast<float>(lines.size());
  float y = topLeft.y;
  // Two 40 px lines in a 60 px box make a block of 80, which starts 10 px above the box.
  if (VerticallyMiddle(alignment)) y = (topLeft.y + bottomRight.y - height) * 0.5f;
  else if (AtBottom(alignment)) y = bottomRight.y - height;
  const ImU32 packed = Packed(color);
  for (const std::string_view line : lines) {
    const char* from = line.data();
    const char* to = from + line.size();
    const float width = face->CalcTextSizeA(pixels, FLT_MAX, 0.0f, from, to).x;
    float x = topLeft.x;
    if (Centred(alignment)) x = (topLeft.x + bottomRight.x - width) * 0.5f;
    else if (RightAligned(alignment)) x = bottomRight.x - width;
    // Whole pixels keep the glyphs sharp. Only the drawn position is rounded; y keeps its
    // fraction, so the error does not add up over the lines.
    list_.AddText(face, pixels, ImVec2(std::round(x), std::round(y)), packed, from, to);
    y += pixels;
  }
}

void UiPainter::Minimap(const MinimapView& minimap) {
  const Vector2 topLeft = ToPixels({minimap.rect.min.x, minimap.rect.max().y});
  const Vector2 bottomRight = ToPixels({minimap.rect.max().x, minimap.rect.min.y});
  // Cuts off blips that reach over the map's border, within any clip already set.
  list_.PushClipRect(Im(topLeft), Im(bottomRight), true);
  // One scale for both axes keeps blips from being stretched: at 1.5 by 2, a blip of size 10 gets
  // a radius of 7.5.
  const float pixelsPerUnit = std::min(scale_.x, scale_.y);
  for (const MinimapBlip& blip : minimap.blips) {
    const Vector2 centre = ToPixels(blip.position);
    const float radius = std::max(1.0f, blip.size * 0.5f * pixelsPerUnit);
    const ImU32 color = Packed(blip.color);
    // An icon wins over the kind; the shapes below are for blips whose icon yields no texture.
    if (const std::uint32_t icon = sprites_.Get(blip.icon)) {
      list_.AddImage(TextureId(icon), Im(centre - Vector2(radius)), Im(centre + Vector2(radius)), ImVec2(0, 0),
                     ImVec2(1, 1), color);
    } else if (blip.kind == MinimapBlip::Kind::DeathMarker) {
      const float thickness = std::max(1.5f, radius * 0.35f);
      list_.AddLine(Im(centre - Vector2(radius)), Im(centre + Vector2(radius)), color, thickness);
      list_.AddLine(Im(centre + Vector2(-radius, radius)), Im(centre + Vector2(radius, -radius)), color, thickness);
    } else if (blip.kind == MinimapBlip::Kind::Target) {
      // The player: a triangle pointing up the map.
      list_.AddTriangleFilled(Im(centre + Vector2(0, -radius)), Im(centre + Vector2(radius * 0.85f, radius * 0.75f)),
                              Im(centre + Vector2(-radius * 0.85f, radius * 0.75f)), color);
    } else {
      list_.AddCircleFilled(Im(centre), radius, color, 16);
      if (blip.onEdge) list_.AddCircle(Im(centre), radius, Packed(Color::white()), 16, 1.0f);
    }
  }
  list_.PopClipRect();
}

void UiPainter::Banner(const BannerView& banner) {
  if (!banner.visible) return;
  // The fill goes first, since the border and label would vanish under it.
  Rect(banner.rect, {0.1f, 0.1f, 0.13f, 0.95f});
  const Vector2 topLeft = ToPixels({banner.rect.min.x, banner.rect.max().y});
  const Vector2 bottomRight = ToPixels({banner.rect.max().x, banner.rect.min.y});
  list_.AddRect(Im(topLeft), Im(bottomRight), Packed({0.95f, 0.75f, 0.2f, 1}), 0.0f, 0, 2.0f);
  Text("Advertisement", banner.rect, TextAnchor::MiddleCenter, 26, {0.95f, 0.95f, 0.95f, 1});
}

void UiPainter::RewardedVideo(float secondsLeft) {
  const UiRect screen = ReferenceRect();
  // Darkens everything drawn so far, so this has to be painted last.
  Rect(screen, {0, 0, 0, 0.85f});
  Text("Rewarded video", {{0, 380}, {1280, 80}}, TextAnchor::MiddleCenter, 44, Color::white());
  // Rounds up, so 4.2 seconds shows 5 and 0 appears only once the time is up; negative times count
  // as 0.
  const int whole = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
  Text(std::to_string(whole), {{0, 260}, {1280, 110}}, TextAnchor::MiddleCenter, 96, {0.95f, 0.75f, 0.2f, 1});
}
