#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Describe(Fields<Image>& f) {
  f.Inherit<Graphic>();
  f.Field("sprite", &Image::sprite);
  f.Field("type", &Image::type);
  f.Field("fillMethod", &Image::fillMethod);
  f.Field("fillOrigin", &Image::fillOrigin).Range(0, 3);
  f.Field("fillClockwise", &Image::fillClockwise);
  f.Property<float>(
       "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); })
      .Range(0, 1);
}
