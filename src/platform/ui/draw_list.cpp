#include "platform/ui/draw_list.h"

#include "platform/core/game_object.h"
#include "platform/math/conventions.h"

namespace {

// A graphic's colour as drawn: its groups' alpha and its control's state tint applied.
Color Shown(const UiElement& e, Color c) {
  c = Math::Multiply(c, e.tint);
  c.a *= e.groups.alpha;
  return c;
}

UiDrawItem Base(const UiElement& e, UiDrawItem::Kind kind, Color color) {
  UiDrawItem item;
  item.kind = kind;
  item.object = e.object;
  item.rect = e.rect;
  item.color = Shown(e, color);
  item.canvasScale = e.canvasScale;
  item.sortingOrder = e.sortingOrder;
  return item;
}

}  // namespace

std::vector<UiDrawItem> BuildDrawList(const std::vector<UiElement>& elements) {
  std::vector<UiDrawItem> out;
  for (const UiElement& e : elements) {
    if (e.groups.alpha <= 0) continue;
    const GameObject& object = *e.object;
    // In component order, so an image behind a text on one object is drawn first.
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      const Component* c = object.componentAt(i);
      if (!c->isActiveAndEnabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c)) {
        UiDrawItem item = Base(e, UiDrawItem::Kind::Image, image->color);
        item.sprite = image->sprite;
        item.imageType = image->type;
        item.fillMethod = image->fillMethod;
        item.fillOrigin = image->fillOrigin;
        item.fillClockwise = image->fillClockwise;
        item.fillAmount = image->type == ImageType::Filled ? image->fillAmount() : 1.0f;
        if (item.color.a > 0) out.push_back(std::move(item));
      } else if (const auto* text = dynamic_cast<const Text*>(c)) {
        UiDrawItem item = Base(e, UiDrawItem::Kind::Text, text->color);
        item.text = text->text;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
        item.font = text->font;
        if (item.color.a > 0 && !item.text.empty()) out.push_back(std::move(item));
      } else if (const auto* slider = dynamic_cast<const Slider*>(c)) {
        // The slider's own look is its filled bar; an Image on the same object is its background.
        UiDrawItem item = Base(e, UiDrawItem::Kind::Slider, Color::clear());
        item.fillAmount = slider->normalizedValue();
        item.fillColor = Shown(e, slider->fillColor);
        item.direction = slider->direction;
        if (item.fillColor.a > 0) out.push_back(std::move(item));
      }
    }
  }
  return out;
}
