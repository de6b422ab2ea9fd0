#pragma once
// Ads: one of the game's own promotions of another app, as the exit dialog shows it: a picture
// and the store address opened when it is tapped (an address or a name of content/links.json).

#include <string>

#include "platform/content/asset.h"
#include "platform/ui/sprite.h"

template <class T>
class Fields;

struct Ads {
  Asset<const Sprite> _image;
  std::string _url;
  /// The promoted app's package name; nothing uses it.
  std::string BundleId;

  static void Describe(Fields<Ads>& f);
};
