#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Describe(Fields<Image>& f) {
  f.Inherit<Graphic>();
  f.Field("sprite", &Image::sprite);
  // "type" names the component in a file, so the image's own kind goes by another key.
  f.Field("imageType", &Image::type).Help("Simple, or Filled to show only fillAmount of it");
  f.Field("fillMethod", &Image::fillMethod);
  f.Field("fillOrigin", &Image::fillOrigin).Range(0, 3);
  f.Field("fillClockwise", &Image::fillClockwise);
  f.Property<float>(
       "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, const float& v) { i.SetFillAmount(v); })
      .Range(0, 1);
}
