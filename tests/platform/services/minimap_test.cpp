// The HUD minimap: items placed around the target as seen from above, turned with the target,
// pinned to the rim beyond the range, and taken off at once or after a death marker.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/math/conventions.h"
#include "platform/services/minimap.h"
#include "platform/services/minimap_item.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "services_fixture.h"

namespace {

class MinimapTest : public ServicesTest {
 protected:
  MinimapTest() {
    // A 200 x 200 map centred at (1100, 600), showing 50 units to the edge: 2 px per unit.
    GameObject* canvas = Make("Hud");
    canvas->AddComponent<Canvas>();
    GameObject* widget = Make("Map", canvas);
    auto* rect = widget->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {1000, 500};
    rect->sizeDelta = {200, 200};
    map = widget->AddComponent<Minimap>();
    map->range = 50;
    player = Make("Player")->transform();
    map->target = player;
  }

  MinimapItem* Place(const std::string& name, Vector3 position) {
    GameObject* object = Make(name);
    object->transform()->SetPosition(position);
    return object->AddComponent<MinimapItem>();
  }

  /// The blip of `item`, or nullptr when it is not on the map.
  const MinimapBlip* BlipOf(const std::vector<MinimapBlip>& blips, const MinimapItem* item) {
    for (const MinimapBlip& b : blips)
      if (b.item == item) return &b;
    return nullptr;
  }

  bool Shown(const MinimapItem* item) {
    const std::vector<MinimapBlip> blips = map->blips();
    return BlipOf(blips, item) != nullptr;
  }

  void ExpectAt(const MinimapItem* item, Vector2 expected) {
    const std::vector<MinimapBlip> blips = map->blips();
    const MinimapBlip* blip = BlipOf(blips, item);
    ASSERT_NE(blip, nullptr) << item->name();
    EXPECT_NEAR(blip->position.x, expected.x, 1e-3f) << item->name();
    EXPECT_NEAR(blip->position.y, expected.y, 1e-3f) << item->name();
  }

  Minimap* map = nullptr;
  Transform* player = nullptr;
};

TEST_F(MinimapTest, ItemsSitAroundTheTargetSeenFromAbove) {
  MinimapItem* east = Place("East", {25, 3, 0});
  MinimapItem* ahead = Place("Ahead", {0, -2, 10});
  MinimapItem* far = Place("Far", {0, 0, -500});

  const std::vector<MinimapBlip> blips = map->blips();
  ASSERT_FALSE(blips.empty());
  EXPECT_EQ(blips.front().kind, MinimapBlip::Kind::Target);
  EXPECT_EQ(blips.front().position, (Vector2{1100, 600}));
  ExpectAt(east, {1150, 600});
  ExpectAt(ahead, {1100, 620});
  ExpectAt(far, {1100, 500});
  EXPECT_TRUE(BlipOf(blips, far)->onEdge);

  map->clampToEdge = false;
  EXPECT_FALSE(Shown(far));

  // The player turns to face east (yaw 90) and walks 5 units: east is now straight ahead.
  player->SetPositionAndRotation({5, 0, 0}, Math::Euler(0, 90, 0));
  ExpectAt(east, {1100, 640});
  ExpectAt(ahead, {1080, 590});  // 10 north is to the left now, and 5 behind
  map->rotateWithTarget = false;
  ExpectAt(east, {1140, 600});
}

TEST_F(MinimapTest, ItemsJoinWhileActiveAndTheMapIsEmptyWithoutATarget) {
  MinimapItem* item = Place("Enemy", {10, 0, 0});
  item->gameObject()->SetActive(false);
  EXPECT_FALSE(Shown(item));
  item->gameObject()->SetActive(true);
  EXPECT_TRUE(Shown(item));

  engine.world().DestroyImmediate(player->gameObject());
  EXPECT_TRUE(map->blips().empty()) << "the form the map followed is gone";
}

TEST_F(MinimapTest, TheEnabledListHoldsTheMapWhileItIsActiveAndEnabled) {
  const auto listed = [&] {
    const std::vector<Minimap*>& all = Minimap::Enabled();
    return std::count(all.begin(), all.end(), map);
  };
  EXPECT_EQ(listed(), 1);
  map->SetEnabled(false);
  EXPECT_EQ(listed(), 0) << "switched off";
  map->SetEnabled(true);
  map->gameObject()->SetActive(false);
  EXPECT_EQ(listed(), 0) << "its object is inactive";
  map->gameObject()->SetActive(true);
  EXPECT_EQ(listed(), 1);
  engine.world().DestroyImmediate(map->gameObject());
  EXPECT_TRUE(Minimap::Enabled().empty()) << "destroyed";
}

TEST_F(MinimapTest, DestroyItemRemovesAtOnceOrAfterTheDeathMarkerInGameTime) {
  MinimapItem* quick = Place("Quick", {10, 0, 0});
  MinimapItem* slow = Place("Slow", {0, 0, 10});
  slow->deathMarkerSeconds = 1;
  slow->deathColor = Color::yellow();

  quick->DestroyItem(true);
  EXPECT_FALSE(Shown(quick)) << "gone the moment it is destroyed";

  slow->DestroyItem(false);
  slow->transform()->SetPosition({40, 0, 0});  // the wreck rolls on; the marker stays where it died
  const std::vector<MinimapBlip> blips = map->blips();
  const MinimapBlip* marker = BlipOf(blips, slow);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->kind, MinimapBlip::Kind::DeathMarker);
  EXPECT_EQ(marker->color, Color::yellow());
  ExpectAt(slow, {1100, 620});

  Tick(25);  // half a second
  Time::SetTimeScale(0);
  Tick(200);  // paused: game time stands still, so does the marker
  EXPECT_TRUE(Shown(slow));
  Time::SetTimeScale(1);
  Tick(26);
  EXPECT_FALSE(Shown(slow));
  EXPECT_EQ(GameObject::Find("/Slow")->GetComponent<MinimapItem>(), nullptr) << "the item's component is gone";
  EXPECT_NE(GameObject::Find("/Slow"), nullptr) << "the object itself is not the map's to destroy";
}

}  // namespace
