#pragma once
// Everything drawn over the scene in one frame, in reference pixels: the UI widgets in draw
// order, the minimaps' blips, the ad banner and the rewarded-video overlay.

#include <vector>

#include "platform/services/ads_service.h"
#include "platform/services/minimap.h"
#include "platform/ui/draw_list.h"

class UiSystem;

struct MinimapView {
  const GameObject* object = nullptr;  // the minimap's object (its background is a UI item)
  UiRect rect;
  std::vector<MinimapBlip> blips;
};

struct UiOverlay {
  std::vector<UiDrawItem> items;
  std::vector<MinimapView> minimaps;
  BannerView banner;
  RewardedVideoOverlay video;
};

/// What the running game shows over its scene: `ui`'s draw list (none without it), every
/// active minimap, and the current ad service's banner and video (none without one).
UiOverlay GatherUiOverlay(const UiSystem* ui);
