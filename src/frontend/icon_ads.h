#pragma once
// IconAds: the menu's block of promotion icons. It shows its small presentation for three seconds,
// then swaps to the full one (its first child). Each icon's button opens its store address.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class IconAds : public Script {
 public:
  static constexpr float kSmallSeconds = 3.0f;

  Ref<GameObject> smalIconAds;

  void Start() override;
  /// Opens `path`: an address, or a name of content/links.json.
  void ClickOnAd(const std::string& path);

  static void Describe(Fields<IconAds>& f);

 private:
  Routine ShowFullIcons();
};
