/*
 * Draws one promotion index each time the dialog is enabled. The picture shown and the address
 * opened later both come from that index, which keeps them in step.
 */
#include "frontend/exit_dialog.h"

#include "frontend/game_links.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/math/random.h"
#include "platform/ui/image.h"

void ExitDialog::Describe(Fields<ExitDialog>& f) {
  f.Field("_adsImage", &ExitDialog::_adsImage).Help("shows the promotion's picture");
  f.Field("adsArray", &ExitDialog::adsArray).Help("the promotions; at least one");
  f.Field("random", &ExitDialog::random).Help("index of the promotion shown");
  f.Method("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
  f.Method("Close", &ExitDialog::Close);
}

void ExitDialog::OnEnable() {
  if (adsArray.empty()) {
    Debug::LogError("ExitDialog on " + gameObject()->path() + ": adsArray has no promotion to show");
    return;
  }
  // The next line indexes without a check, so the draw must stay below the size: 0, 1 or 2 for
  // three promotions.
  random = Random::Range(0, static_cast<int>(adsArray.size()));
  if (_adsImage) _adsImage->sprite = adsArray[static_cast<std::size_t>(random)]._image;
}

void ExitDialog::OnAdsButtonClick() {
  // With an empty array OnEnable draws nothing, and this test then stops the click.
  if (random < 0 || static_cast<std::size_t>(random) >= adsArray.size()) return;
  GameLinks::Open(adsArray[static_cast<std::size_t>(random)]._url);
}

void ExitDialog::Close() { gameObject()->SetActive(false); }
