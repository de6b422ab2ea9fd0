#pragma once
// What the level manager needs to place the player at a level's spawn point without knowing
// the player's own components: the transformer hub says which form object the player controls
// now (it implements IPlayerForms), and the garage says which vehicle the player chose.

#include <functional>

class GameObject;

class IPlayerForms {
 public:
  virtual ~IPlayerForms() = default;
  /// The object of the form the player controls now, or nullptr.
  virtual GameObject* CurrentFormObject() const = 0;
};

namespace GarageChoice {

/// The vehicle chosen in the garage, 1-based; 1 while no garage has said.
int VehicleNumber();
/// The garage's way to answer VehicleNumber (its chosen-vehicle number lives with the garage).
void SetVehicleNumberSource(std::function<int()> source);

}  // namespace GarageChoice
