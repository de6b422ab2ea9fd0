#pragma once
// BusSelection: the garage. Every vehicle stands in the showroom; the player pages through them
// while the main camera glides to the one shown, sees its specification panel, its price or
// "Owned" and the coin balance, buys it with coins and selects an owned one to go on to level
// select. Ownership is saved per vehicle ("Vehicle1", "Vehicle2", ...: 1 = owned), and the number
// of the vehicle shown last lives in the static vehcileNumber, which the level manager reads when
// a level uses the garage vehicle.
// A purchase saves the spent coins and the vehicle's key in one transaction. The first opening
// of the garage ever gives the player the starting balance (raising, never lowering, the coins)
// with vehicle 1 owned; later openings keep the balance the player has.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/math/types.h"
#include "platform/ui/text.h"

template <class T>
class Fields;

class BusSelection : public Script {
 public:
  static constexpr int kStartingCoins = 5000;
  /// The price line of a vehicle the player owns.
  static constexpr const char* kOwnedText = "Owned";

  // --- settings ---
  /// The vehicles in paging order; vehicle number n is at index n-1.
  std::vector<Ref<GameObject>> buses;
  /// The panel of figures (speed, handling...) of each vehicle, same order.
  std::vector<Ref<GameObject>> specs;
  /// The coin price of each vehicle, same order.
  std::vector<int> prices;
  /// Shown on a vehicle the player does not own.
  Ref<GameObject> lockImage;
  /// Shown for a vehicle the player does not own.
  Ref<GameObject> buyButton;
  /// The coin balance.
  Ref<Text> totalEarning;
  /// The shown vehicle's price, or "Owned".
  Ref<Text> price;
  /// Added to the camera's target position.
  Vector3 cameraOffset{0, 0, 0};
  /// Coins a player has at least after the first opening of the garage.
  int startingCoins = kStartingCoins;

  // --- run time ---
  /// 0-based index of the shown vehicle.
  int activeObjectIdx = 0;
  /// 1-based number of the shown (and finally selected) vehicle; survives scene loads.
  static inline int vehcileNumber = 1;

  /// The store key of vehicle `number` (1-based): "Vehicle" + number.
  static std::string VehicleKey(int number);
  /// The saved value of every vehicle's key, in paging order (1 = owned), for the inspector.
  std::vector<int> ownedVehicles() const;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// Shows the lock, buy button and price of the shown vehicle, and the balance.
  void SetLock();
  /// Shows only the shown vehicle's specification panel.
  void SetSpecsAndGUn();
  void LeftFun();
  void RightFun();
  void BuyButton();
  void SelectVehicle();
  void BackButton();

  static void Describe(Fields<BusSelection>& f);

 private:
  int VehicleCount() const { return static_cast<int>(buses.size()); }
  /// The shown vehicle's price; none when prices is too short (such a vehicle cannot be bought).
  std::optional<int> PriceOfShown() const;
  void ShowVehicle(int index);
};
