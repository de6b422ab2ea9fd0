#pragma once
// VirtualItem: one thing the coin store sells, and the button that buys it. Buying it spends
// Price coins and adds AmountToGive to the integer saved under ItemKey ("coins" itself adds to
// the balance after the price is spent).

#include <string>

#include "platform/content/asset.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"

template <class T>
class Fields;

struct VirtualItem {
  std::string Name;
  /// 1-based number of the item in the store's VirtualItems.
  int ItemID = 1;
  std::string ItemKey;
  /// Coins.
  int Price = 0;
  int AmountToGive = 0;
  Asset<const Sprite> Icon;
  /// Its children "Name", "Price" and "Icon" are filled from the item.
  Ref<Button> ItemButton;

  static void Describe(Fields<VirtualItem>& f);
};
