/*
 * Fills the shop buttons from a list of items and turns a click into a purchase. The click carries
 * an item number to PurchaseVirtualItem, which checks the range, the balance and the key, in that
 * order, before any coins are spent. It then opens one of two messages and rewrites the balance
 * text. The balance itself is kept by Preferences, so the text is a copy that has to be rewritten
 * after each change.
 */
#include "frontend/store_manager.h"

#include <string>

#include "core/preferences.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace {

constexpr std::size_t kPurchaseDone = 0;
constexpr std::size_t kNotEnoughCoins = 1;

// The component T on the child `name` of `parent`, or nullptr.
template <class T>
T* ChildPart(GameObject& parent, std::string_view name) {
  GameObject* child = parent.FindChild(name);
  return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

void StoreManager::Start() {
  InitializeStore();
  UpdateCoins();
}

// Meant to run once, from Start: each call adds another listener to each button, and one click
// would then buy once per listener.
void StoreManager::InitializeStore() {
  const Ref<StoreManager> self(this);
  for (const VirtualItem& item : VirtualItems) {
    // An item without a button is not shown, but it still takes up a number in the list.
    if (!item.ItemButton) continue;
    GameObject& button = *item.ItemButton->gameObject();
    if (Text* name = ChildPart<Text>(button, "Name")) name->text = item.Name;
    if (Text* cost = ChildPart<Text>(button, "Price")) cost->text = std::to_string(item.Price);
    if (Image* icon = ChildPart<Image>(button, "Icon")) icon->sprite = item.Icon;
    // The store may be gone before its buttons: the link tests false then.
    item.ItemButton->onClick.AddListener([self, id = item.ItemID] {
      // The id is used as a position: ItemID 3 buys VirtualItems[2], whichever entry owns the
      // button. ItemID therefore has to match the item's place in the list.
      if (self) self->PurchaseVirtualItem(id);
    });
  }
}

// An exact balance is enough: 50 coins cover a price of 50.
bool StoreManager::CoinsCheck(int price) const { return Preferences::Instance().Coins() >= price; }

void StoreManager::PurchaseVirtualItem(int itemId) {
  if (itemId < 1 || itemId > static_cast<int>(VirtualItems.size())) {
    Debug::LogError("StoreManager: there is no item number " + std::to_string(itemId));
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<std::size_t>(itemId - 1)];
  if (!CoinsCheck(item.Price)) {
    ShowMessage(kNotEnoughCoins);
    return;
  }
  if (item.ItemKey.empty()) {
    Debug::LogError("StoreManager: the item \"" + item.Name + "\" has no ItemKey, so it cannot be bought");
    return;
  }
  // The balance text is rewritten after this call because the item may itself grant coins: 100
  // coins, a price of 30 and a grant of 50 leave 120.
  Preferences::Instance().SpendAndAdd(item.Price, item.ItemKey, item.AmountToGive);
  ShowMessage(kPurchaseDone);
  UpdateCoins();
}

void StoreManager::UpdateCoins() {
  if (Coins) Coins->text = std::to_string(Preferences::Instance().Coins());
}

void StoreManager::ShowMessage(std::size_t index) {
  // Closing the messages first leaves at most one open; an index past the list opens none.
  CloseMessages();
  if (index < MessageDialogue.size() && MessageDialogue[index]) MessageDialogue[index]->SetActive(true);
}

void StoreManager::CloseMessages() {
  for (const Ref<GameObject>& message : MessageDialogue)
    if (message) message->SetActive(false);
}

void StoreManager::OpenStore() {
  gameObject()->SetActive(true);
  // The balance may have changed while the panel was hidden.
  UpdateCoins();
}

void StoreManager::CloseStore() {
  CloseMessages();
  gameObject()->SetActive(false);
}

std::vector<int> StoreManager::itemAmounts() const {
  std::vector<int> amounts;
  for (const VirtualItem& item : VirtualItems) amounts.push_back(Preferences::Instance().GetInt(item.ItemKey));
  return amounts;
}

void StoreManager::Describe(Fields<StoreManager>& f) {
  f.Field("VirtualItems", &StoreManager::VirtualItems);
  f.Field("MessageDialogue", &StoreManager::MessageDialogue).Help("0: purchase done, 1: not enough coins");
  f.Field("Coins", &StoreManager::Coins).Help("the coin balance");
  f.ReadOnly("itemAmounts", &StoreManager::itemAmounts).Help("the saved value under each item's key");
  f.Method("PurchaseVirtualItem", &StoreManager::PurchaseVirtualItem);
  f.Method("OpenStore", &StoreManager::OpenStore);
  f.Method("CloseStore", &StoreManager::CloseStore);
  f.Method("CloseMessages", &StoreManager::CloseMessages);
}
