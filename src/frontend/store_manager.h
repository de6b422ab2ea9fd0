#pragma once
// StoreManager: the coin store panel. Before its first frame it fills each item's button (the
// children "Name", "Price" and "Icon") and listens to its clicks; a click buys the item when the
// balance covers its price, saving the spent coins and the granted amount in one transaction, and
// shows the purchase-done message (MessageDialogue[0]) or the not-enough-coins one ([1]).
// The panel opens and closes itself (OpenStore, CloseStore), so it may start hidden.

#include <vector>

#include "frontend/virtual_item.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/ui/text.h"

template <class T>
class Fields;

class StoreManager : public Script {
 public:
  std::vector<VirtualItem> VirtualItems;
  /// 0: the purchase is done; 1: not enough coins.
  std::vector<Ref<GameObject>> MessageDialogue;
  /// The coin balance.
  Ref<Text> Coins;

  void Start() override;

  /// Fills the item buttons and listens to their clicks.
  void InitializeStore();
  /// Buys VirtualItems[itemId - 1] if the balance covers its price.
  void PurchaseVirtualItem(int itemId);
  /// Whether the balance covers `price`.
  bool CoinsCheck(int price) const;
  /// The coin text shows the balance.
  void UpdateCoins();
  void OpenStore();
  /// Hides the messages and the panel.
  void CloseStore();
  void CloseMessages();
  /// The saved value under each item's key, in item order, for the inspector.
  std::vector<int> itemAmounts() const;

  static void Describe(Fields<StoreManager>& f);

 private:
  void ShowMessage(std::size_t index);
};
