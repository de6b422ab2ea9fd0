#pragma once
// Minimap: a HUD widget (a UI element with a rectangle) that shows the registered minimap
// items around a target seen from above: x to the right, z up the map, `range` scene units
// from the centre to the edge, turned with the target so its forward points up when
// rotateWithTarget. Items beyond the range sit on the rim (clampToEdge) or are left out.
// The renderer draws blips() inside rect().

#include <vector>

#include "platform/content/asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_rect.h"

class MinimapItem;
template <class T>
class Fields;

struct MinimapBlip {
  enum class Kind { Target, Item, DeathMarker };
  Kind kind = Kind::Item;
  const MinimapItem* item = nullptr;  // null for the target
  Vector2 position{0.0f};             // centre, reference pixels
  float size = 0;
  Color color;
  Asset<const Sprite> icon;
  bool onEdge = false;  // beyond the range, pinned to the rim
};

class Minimap : public Behaviour {
 public:
  /// What the map centres on (the player's active form).
  Ref<Transform> target;
  /// Scene units from the centre to the edge; more than 0.
  float range = 50.0f;
  bool rotateWithTarget = true;
  bool clampToEdge = true;
  Asset<const Sprite> targetIcon;
  Color targetColor = Color::white();
  float targetSize = 14.0f;

  /// The widget's rectangle on the screen.
  UiRect rect() const;
  /// The target first, then every registered item, in reference pixels; nothing without a target.
  std::vector<MinimapBlip> blips() const;

  ~Minimap() override;
  /// The enabled minimaps, in the order they were enabled: what the HUD draws each frame.
  static const std::vector<Minimap*>& Enabled();

  static void Describe(Fields<Minimap>& f);
  void OnEnable() override;
  void OnDisable() override;
};
