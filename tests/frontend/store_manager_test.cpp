// The coin store: item buttons filled from their items, a click buys when the balance covers the
// price (the coins spent and the amount granted under the item's key), and the two messages.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/garage_fixture.h"
#include "frontend/store_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {

class StoreTest : public GarageTest {
 protected:
  /// A store of three items (prices 100, 250 and 400) with 300 coins saved, after its first frame.
  StoreManager* MakeStore(int coins = 300) {
    engine.store().SetInt("coins", coins);
    done = Make("PurchaseDone", nullptr, false);
    short_ = Make("NotEnoughCoins", nullptr, false);
    coinsText = Make("Coins")->AddComponent<Text>();
    GameObject* panel = Make("Store", nullptr, false);
    store = panel->AddComponent<StoreManager>();
    const struct {
      const char* name;
      const char* key;
      int price;
      int amount;
    } items[] = {{"Repair kit", "RepairKits", 100, 1}, {"Coin bag", "coins", 250, 600}, {"Ammo crate", "AmmoCrates", 400, 5}};
    for (const auto& item : items) {
      GameObject* button = Make(std::string(item.name) + " button", panel);
      buttons.push_back(button->AddComponent<Button>());
      Make("Name", button)->AddComponent<Text>();
      Make("Price", button)->AddComponent<Text>();
      Make("Icon", button)->AddComponent<Image>();
      VirtualItem v;
      v.Name = item.name;
      v.ItemID = static_cast<int>(store->VirtualItems.size()) + 1;
      v.ItemKey = item.key;
      v.Price = item.price;
      v.AmountToGive = item.amount;
      v.Icon = icon;
      v.ItemButton = buttons.back();
      store->VirtualItems.push_back(v);
    }
    store->MessageDialogue = {done, short_};
    store->Coins = coinsText;
    panel->SetActive(true);
    Tick();
    return store;
  }
  template <class T>
  T* Part(int item, const char* child) {
    return buttons[static_cast<std::size_t>(item)]->gameObject()->FindChild(child)->GetComponent<T>();
  }

  std::shared_ptr<const Sprite> icon = std::make_shared<Sprite>();
  StoreManager* store = nullptr;
  GameObject* done = nullptr;
  GameObject* short_ = nullptr;
  Text* coinsText = nullptr;
  std::vector<Button*> buttons;
};

TEST_F(StoreTest, TheButtonsShowTheirItemsAndTheBalance) {
  MakeStore();
  EXPECT_EQ(Part<Text>(0, "Name")->text, "Repair kit");
  EXPECT_EQ(Part<Text>(2, "Price")->text, "400");
  EXPECT_EQ(Part<Image>(1, "Icon")->sprite, icon);
  EXPECT_EQ(coinsText->text, "300");
}

TEST_F(StoreTest, AClickBuysTheItemAndAddsItsAmountUnderItsKey) {
  engine.store().SetInt("RepairKits", 2);
  MakeStore();
  buttons[0]->onClick.Invoke();
  EXPECT_EQ(Preferences::Instance().Coins(), 200);
  EXPECT_EQ(SavedKey("coins"), 200);
  EXPECT_EQ(SavedKey("RepairKits"), 3);
  EXPECT_EQ(coinsText->text, "200");
  EXPECT_TRUE(done->activeSelf());
  EXPECT_FALSE(short_->activeSelf());
  EXPECT_EQ((std::vector<int>{3, 200, 0}), store->itemAmounts());
}

// A coin bag's coins come on top of what is left after paying for it.
TEST_F(StoreTest, ACoinItemAddsToTheBalanceAfterItsPrice) {
  MakeStore();
  buttons[1]->onClick.Invoke();
  EXPECT_EQ(Preferences::Instance().Coins(), 300 - 250 + 600);
  EXPECT_EQ(SavedKey("coins"), 650);
  EXPECT_EQ(coinsText->text, "650");
}

TEST_F(StoreTest, WithoutEnoughCoinsNothingIsBoughtAndTheMessageSaysSo) {
  MakeStore();
  buttons[0]->onClick.Invoke();  // the purchase-done message is up ...
  buttons[2]->onClick.Invoke();  // ... and gives way to the not-enough one
  EXPECT_EQ(Preferences::Instance().Coins(), 200);
  EXPECT_EQ(SavedKey("AmmoCrates"), -1);
  EXPECT_TRUE(short_->activeSelf());
  EXPECT_FALSE(done->activeSelf());
}

TEST_F(StoreTest, ThePanelOpensAndClosesWithItsMessages) {
  MakeStore(50);
  buttons[0]->onClick.Invoke();
  store->CloseStore();
  EXPECT_FALSE(store->gameObject()->activeSelf());
  EXPECT_FALSE(short_->activeSelf());
  engine.store().SetInt("coins", 999);  // not seen: the saved progress is read once
  store->OpenStore();
  EXPECT_TRUE(store->gameObject()->activeSelf());
  EXPECT_EQ(coinsText->text, "50");
}

}  // namespace
