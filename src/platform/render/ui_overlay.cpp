#include "platform/render/ui_overlay.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

UiOverlay GatherUiOverlay(const UiSystem* ui) {
  UiOverlay overlay;
  if (ui) overlay.items = ui->DrawList();
  if (World::Current()) {
    for (const Minimap* minimap : FindObjectsOfType<Minimap>()) {
      if (!minimap->isActiveAndEnabled()) continue;
      overlay.minimaps.push_back({minimap->gameObject(), minimap->rect(), minimap->blips()});
    }
  }
  if (const AdsService* ads = AdsService::Current()) {
    overlay.banner = ads->banner();
    overlay.video = ads->rewardedVideo();
  }
  return overlay;
}
