/*
 * Runs the garage screen: it pages through the vehicles, shows each as owned or for sale, takes
 * coins for a purchase and moves the camera to the vehicle shown. Paging ends in ShowVehicle,
 * which sets the index and the 1-based number together and then refreshes the lock and the
 * specification panels. Ownership and coins live in Preferences, so SetLock has to run after a
 * purchase to bring the screen up to date. Update works from the index, while the saved key, price
 * and panel are found through the number.
 */
#include "frontend/bus_selection.h"

#include <algorithm>

#include "core/preferences.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads_service.h"
#include "platform/time/time.h"
#include "props/separator_attribute.h"

namespace {

constexpr float kCameraDistance = 15;
constexpr float kCameraGlide = 5;  // per second, as a blend factor

constexpr int kOwned = 1;
constexpr int kNotOwned = 0;

}  // namespace

// Number 3 gives "Vehicle3". Purchases are saved under these names, so a changed prefix or
// numbering would lose sight of what players already own.
std::string BusSelection::VehicleKey(int number) { return "Vehicle" + std::to_string(number); }

// A key that was never saved reads as 0: with three vehicles and only the first one owned, the
// list is {1, 0, 0}.
std::vector<int> BusSelection::ownedVehicles() const {
  std::vector<int> owned;
  for (int number = 1; number <= VehicleCount(); ++number)
    owned.push_back(Preferences::Instance().GetInt(VehicleKey(number)));
  return owned;
}

void BusSelection::OnEnable() {
  // With startingCoins at 200, a first opening lifts a balance of 50 to 200 and leaves one of 300
  // as it is.
  Preferences& saved = Preferences::Instance();
  // The first opening gives the starting balance with vehicle 1, in one save; a player's coins are
  // never lowered by it, and later openings leave the balance alone.
  if (saved.GetInt(VehicleKey(1)) != kOwned) saved.SetCoinsAndInt(std::max(saved.Coins(), startingCoins), VehicleKey(1), kOwned);
  if (prices.size() < buses.size())
    Debug::LogError("BusSelection: " + std::to_string(buses.size()) + " vehicles but " + std::to_string(prices.size()) +
                    " prices; a vehicle without a price cannot be bought");
  // The index and the number must be reset before the two calls below, which read the number to
  // find the key, price and panel.
  activeObjectIdx = 0;
  vehcileNumber = 1;
  SetLock();
  SetSpecsAndGUn();
}

void BusSelection::Start() {
  if (AdsService* ads = AdsService::Current()) ads->HideBanner();
}

void BusSelection::Update() {
  // Checked before buses is indexed; with no vehicles, index 0 is already out of range and the
  // camera stays where it is.
  if (activeObjectIdx < 0 || activeObjectIdx >= VehicleCount()) return;
  GameObject* shown = buses[static_cast<std::size_t>(activeObjectIdx)].get();
  Camera* camera = Camera::main();
  if (!shown || !camera) return;
  Transform* view = camera->transform();
  // The target lies 15 units behind the vehicle along the camera's current view direction, shifted
  // by cameraOffset. Only the position glides, by about 5/60 = 0.083 of the remaining way per
  // frame at 60 frames per second; the rotation is copied at once.
  const Vector3 target = shown->transform()->position() - view->forward() * kCameraDistance + cameraOffset;
  view->SetPosition(Math::Lerp(view->position(), target, Time::deltaTime() * kCameraGlide));
  view->SetRotation(shown->transform()->rotation());
}

// An empty result means that no price is listed, which differs from a price of 0: BuyButton
// refuses the first and accepts the second.
std::optional<int> BusSelection::PriceOfShown() const {
  const int index = vehcileNumber - 1;
  if (index < 0 || index >= static_cast<int>(prices.size())) return std::nullopt;
  return prices[static_cast<std::size_t>(index)];
}

// Any saved value other than 0 or 1 leaves the lock, button and price text as they were; the coin
// balance is refreshed in every case.
void BusSelection::SetLock() {
  const int key = Preferences::Instance().GetInt(VehicleKey(vehcileNumber));
  if (key == kOwned) {
    if (lockImage) lockImage->SetActive(false);
    if (buyButton) buyButton->SetActive(false);
    if (price) price->text = kOwnedText;
  } else if (key == kNotOwned) {
    const std::optional<int> cost = PriceOfShown();
    if (price) price->text = cost ? std::to_string(*cost) : "";
    if (lockImage) lockImage->SetActive(true);
    if (buyButton) buyButton->SetActive(true);
  }
  if (totalEarning) totalEarning->text = std::to_string(Preferences::Instance().Coins());
}

// Hiding every panel first saves tracking which one was open; a vehicle without a panel then
// simply shows none.
void BusSelection::SetSpecsAndGUn() {
  for (const Ref<GameObject>& panel : specs)
    if (panel) panel->SetActive(false);
  const int index = vehcileNumber - 1;
  if (index >= 0 && index < static_cast<int>(specs.size()) && specs[static_cast<std::size_t>(index)])
    specs[static_cast<std::size_t>(index)]->SetActive(true);
}

void BusSelection::ShowVehicle(int index) {
  activeObjectIdx = index;
  vehcileNumber = activeObjectIdx + 1;
  SetLock();
  SetSpecsAndGUn();
}

// Wraps at the start: with three vehicles, index 0 goes to 2. Without the check for an empty list
// the index would become -1.
void BusSelection::LeftFun() {
  if (VehicleCount() == 0) return;
  ShowVehicle(activeObjectIdx <= 0 ? VehicleCount() - 1 : activeObjectIdx - 1);
}

// Wraps at the end: with three vehicles, index 2 goes back to 0.
void BusSelection::RightFun() {
  if (VehicleCount() == 0) return;
  ShowVehicle(activeObjectIdx >= VehicleCount() - 1 ? 0 : activeObjectIdx + 1);
}

void BusSelection::BuyButton() {
  Preferences& saved = Preferences::Instance();
  const std::optional<int> cost = PriceOfShown();
  // The ownership test keeps a second press from charging again for the same vehicle.
  if (cost && saved.Coins() >= *cost && saved.GetInt(VehicleKey(vehcileNumber)) == kNotOwned) {
    if (buyButton) buyButton->SetActive(false);
    // With 500 coins and a price of 300, the balance of 200 and the ownership are saved in one
    // step, so neither can reach the disk without the other.
    saved.SetCoinsAndInt(saved.Coins() - *cost, VehicleKey(vehcileNumber), kOwned);
    SetLock();
    return;
  }
  Debug::Log("yOU DON HAVE ENOUGH  CASH");
}

void BusSelection::SelectVehicle() {
  if (AdsService* ads = AdsService::Current()) ads->ShowBanner(BannerPosition::TopRight);
  if (Preferences::Instance().GetInt(VehicleKey(vehcileNumber)) != kOwned) {
    Debug::Log("Please puy the Bus first");
    return;
  }
  // The destination is the next scene in the build order and BackButton takes the previous one, so
  // moving this scene in that order changes where both lead.
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() + 1);
}

void BusSelection::BackButton() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() - 1); }

void BusSelection::Describe(Fields<BusSelection>& f) {
  f.Field("buses", &BusSelection::buses)
      .With(SeparatorAttribute("Showroom"))
      .Help("the vehicles in paging order; vehicle n at index n-1");
  f.Field("specs", &BusSelection::specs).Help("specification panel of each vehicle, same order");
  f.Field("prices", &BusSelection::prices).Help("coin price of each vehicle, same order");
  f.Field("lockImage", &BusSelection::lockImage).With(SeparatorAttribute("Screen"));
  f.Field("buyButton", &BusSelection::buyButton);
  f.Field("totalEarning", &BusSelection::totalEarning).Help("the coin balance");
  f.Field("price", &BusSelection::price).Help("the shown vehicle's price, or \"Owned\"");
  f.Field("cameraOffset", &BusSelection::cameraOffset).With(SeparatorAttribute("Camera and coins"));
  f.Field("startingCoins", &BusSelection::startingCoins).Min(0).Help("coins after the first opening, at least");
  f.ReadOnly("activeObjectIdx", [](const BusSelection& b) { return b.activeObjectIdx; });
  f.ReadOnly("vehcileNumber", [](const BusSelection&) { return vehcileNumber; });
  f.ReadOnly("ownedVehicles", &BusSelection::ownedVehicles).Help("each vehicle's saved key, 1 = owned");
  f.Method("SetLock", &BusSelection::SetLock);
  f.Method("LeftFun", &BusSelection::LeftFun);
  f.Method("RightFun", &BusSelection::RightFun);
  f.Method("BuyButton", &BusSelection::BuyButton);
  f.Method("SelectVehicle", &BusSelection::SelectVehicle);
  f.Method("BackButton", &BusSelection::BackButton);
}
