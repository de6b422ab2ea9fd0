#pragma once
// ExitDialog: the dialog the back key opens on the menu. Each time it opens it draws one of its
// promotions at random (the game's one seeded generator) and shows its picture; the promotion
// button opens the address of the picture shown.

#include <vector>

#include "frontend/ads.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

class Image;
template <class T>
class Fields;

class ExitDialog : public Script {
 public:
  Ref<Image> _adsImage;
  /// At least one entry.
  std::vector<Ads> adsArray;
  /// The promotion drawn for this showing.
  int random = 0;

  void OnEnable() override;
  void OnAdsButtonClick();
  /// The dialog's stay button: hides the dialog.
  void Close();

  static void Describe(Fields<ExitDialog>& f);
};
