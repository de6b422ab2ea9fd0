#pragma once
// MinimapItem: puts its object on the HUD minimap (an enemy, an objective) while it is active
// and enabled. DestroyItem takes it off: at once, or after showing a death marker at the place
// it died for deathMarkerSeconds of game time (the marker waits while the game is paused).

#include <vector>

#include "platform/content/asset.h"
#include "platform/core/script.h"
#include "platform/math/types.h"
#include "platform/ui/sprite.h"

template <class T>
class Fields;

class MinimapItem : public Script {
 public:
  /// Empty: a dot of `color`.
  Asset<const Sprite> icon;
  Color color = Color::red();
  /// Drawn size on the map, reference pixels.
  float size = 12.0f;
  Asset<const Sprite> deathIcon;
  Color deathColor{0.5f, 0.5f, 0.5f, 1.0f};
  float deathMarkerSeconds = 3.0f;

  ~MinimapItem() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Takes the item off the map now (immediate) or after its death marker; the component goes.
  void DestroyItem(bool immediate);
  /// Showing its death marker.
  bool dead() const { return dead_; }
  /// Where it is on the map: its object's position, or where it died.
  Vector3 mapPosition() const;

  /// Every item on a map now, in the order they joined.
  static std::vector<MinimapItem*> Registered();

  static void Describe(Fields<MinimapItem>& f);

 private:
  void EndMarker();
  void Leave();

  bool dead_ = false;
  Vector3 deathPosition_{0.0f};
};
