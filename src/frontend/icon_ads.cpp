/*
 * Swaps the small block for the full one in a coroutine begun by Start, and hands clicks to
 * GameLinks.
 */
#include "frontend/icon_ads.h"

#include "frontend/game_links.h"
#include "platform/content/registry.h"
#include "platform/core/transform.h"

void IconAds::Describe(Fields<IconAds>& f) {
  f.Field("smalIconAds", &IconAds::smalIconAds).Help("the small presentation, shown for the first 3 s");
  f.Method("ClickOnAd", &IconAds::ClickOnAd);
}

void IconAds::Start() { StartCoroutine(ShowFullIcons()); }

Routine IconAds::ShowFullIcons() {
  co_await WaitForSeconds(kSmallSeconds);
  if (smalIconAds) smalIconAds->SetActive(false);
  // The full block is found by position, so it must stay the first child.
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

void IconAds::ClickOnAd(const std::string& path) { GameLinks::Open(path); }
