#include "platform/render/ui_overlay.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

UiOverlay GatherUiOverlay(const UiSystem* ui) {
  UiOverlay overlay;
  if (ui) overlay.items = ui->DrawList();
  // The enabled list, not a search of the world: this runs every frame.
  for (const Minimap* minimap : Minimap::Enabled()) {
    if (!minimap->isActiveAndEnabled()) continue;
    overlay.minimaps.push_back({minimap->gameObject(), minimap->rect(), minimap->blips()});
  }
  if (const AdsService* ads = AdsService::Current()) {
    overlay.banner = ads->banner();
    overlay.video = ads->rewardedVideo();
  }
  return overlay;
}
