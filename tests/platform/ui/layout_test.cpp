// Anchored rectangles: anchors, pivot, size and position inside the parent, nested parents,
// scale about the pivot, and an element with no RectTransform filling its parent.

#include <string>
#include <vector>

#include "platform/ui/reference_canvas.h"
#include "platform/ui/ui_tree.h"
#include "ui_fixture.h"

namespace {

// Places elements by anchors, pivot, position and size, and checks the resulting rectangles on the
// 1280x720 reference canvas, where y grows upwards. LayoutTest::Place builds an element from an
// Anchored value, and the result is compared through ScreenRectOf and, in many checks, again
// through the collected UI tree, so the two must agree. The last test needs no scene and checks
// the mapping between window pixels and the reference canvas.
struct Anchored {
  Vector2 anchorMin, anchorMax, pivot, position, size;
};

// expectedMin is the bottom left corner. Size is the anchor span times the parent's size plus the
// size field; the corner is the anchor point at the pivot, plus position, minus pivot times size.
// The top bar: 1280 * 1 + 0 wide and 80 high, y = 720 - 1 * 80 = 640.
struct LayoutCase {
  std::string name;
  Anchored rect;
  Vector2 expectedMin, expectedSize;
};

class LayoutTest : public UiTest {
 protected:
  // The values are copied as they are, so a negative size reaches the layout code, which has to
  // stop it at zero.
  GameObject* Place(const std::string& name, GameObject* parent, const Anchored& a) {
    GameObject* object = engine.world().CreateGameObject(name);
    object->transform()->SetParent(parent->transform(), false);
    auto* rt = object->AddComponent<RectTransform>();
    rt->anchorMin = a.anchorMin;
    rt->anchorMax = a.anchorMax;
    rt->pivot = a.pivot;
    rt->anchoredPosition = a.position;
    rt->sizeDelta = a.size;
    return object;
  }

  /// The rectangle the UI tree gives `object` (the renderer's and the pointer's view).
  UiRect TreeRect(const GameObject* object) {
    // The tree is collected afresh on each call, so a rectangle read after a change is current. An
    // object that is not in the tree fails the test and yields an empty rectangle.
    for (const UiElement& e : CollectUiElements())
      if (e.object == object) return e.rect;
    ADD_FAILURE() << object->name() << " is not in the UI tree";
    return {};
  }
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceAnElementOnTheCanvas) {
  const std::vector<LayoutCase> cases = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {540, 310}, {200, 100}},
      {"bottom left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}}, {10, 20}, {50, 60}},
      {"top right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}}, {1170, 660}, {100, 50}},
      {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {10, 10}, {1260, 700}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 640}, {1280, 80}},
      {"pivot offset", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 100}}, {540, 360}, {100, 100}},
      {"negative size stops at zero", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, 40}}, {640, 340}, {0, 40}},
  };
  GameObject* canvas = MakeCanvas("Canvas");
  // The elements pile up on one canvas; siblings have no influence on each other's rectangles.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = Place(c.name, canvas, c.rect);
    ExpectRect(ScreenRectOf(*object), c.expectedMin, c.expectedSize);
    ExpectRect(TreeRect(object), c.expectedMin, c.expectedSize);
  }
}

// The panel spans (100, 100) to (500, 300), so the 40 px header starts at y = 300 - 40 = 260. Its
// middle is (300, 280), and half of the badge's 20 px off that gives (290, 270).
TEST_F(LayoutTest, NestedElementsLayOutInsideTheirParentsRectangle) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Place("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
  // A header across the top of the panel, and a badge in the header's middle.
  GameObject* header = Place("Header", panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}});
  GameObject* badge = Place("Badge", header, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
  GameObject* filler = engine.world().CreateGameObject("Filler");  // no RectTransform: fills the header
  filler->transform()->SetParent(header->transform(), false);

  ExpectRect(ScreenRectOf(*header), {100, 260}, {400, 40});
  ExpectRect(ScreenRectOf(*badge), {290, 270}, {20, 20});
  ExpectRect(ScreenRectOf(*filler), {100, 260}, {400, 40});
  ExpectRect(TreeRect(badge), {290, 270}, {20, 20});
  ExpectRect(TreeRect(filler), {100, 260}, {400, 40});

  // Moving the panel moves everything under it.
  panel->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
  // The panel moved by (200, -100), and the badge two levels down moves by exactly that. No frame
  // is run in between, so the rectangle is worked out from the current transforms when asked for.
  ExpectRect(ScreenRectOf(*badge), {490, 170}, {20, 20});
}

// The pivot stays at (150, 150) while the size doubles to 200, so the panel's corner goes to (50,
// 50). The parent's scale applies to the dot's offset as well as its size: the centre is 150 + 10
// * 2 = 170, and half of 20 off that gives x = 160.
TEST_F(LayoutTest, ScaleGrowsAnElementAndItsChildrenAboutItsPivot) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Place("Panel", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {100, 100}});
  panel->transform()->SetLocalScale({2, 2, 1});
  GameObject* dot = Place("Dot", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {10, 10}});

  ExpectRect(ScreenRectOf(*panel), {50, 50}, {200, 200});
  ExpectRect(ScreenRectOf(*dot), {160, 140}, {20, 20});
  ExpectRect(TreeRect(dot), {160, 140}, {20, 20});
}

TEST_F(LayoutTest, TheCanvasFillsTheReferenceCanvasWhateverItsOwnRectangleSays) {
  GameObject* canvas = MakeCanvas("Canvas");
  auto* own = canvas->AddComponent<RectTransform>();
  // A rectangle this small would show at once if the canvas used it.
  own->sizeDelta = {10, 10};
  ExpectRect(ScreenRectOf(*canvas), {0, 0}, {1280, 720});
  ExpectRect(TreeRect(canvas), {0, 0}, {1280, 720});
}

TEST(ReferenceCanvasTest, WindowPixelsMapOntoTheReferenceCanvasWithYUp) {
  const Vector2 window{1920, 1080};
  struct Corner {
    Vector2 pixel, reference;
  };
  // Window y grows downwards, so the axis is flipped as well as scaled. At 1920x1080 the factor is
  // 1.5: pixel (960, 270) becomes x = 640 and y = 720 - 180 = 540.
  for (const Corner& c : {Corner{{0, 0}, {0, 720}}, Corner{{1920, 1080}, {1280, 0}}, Corner{{960, 270}, {640, 540}}}) {
    EXPECT_EQ(ReferenceCanvas::FromWindow(c.pixel, window), c.reference);
    EXPECT_EQ(ReferenceCanvas::ToWindow(c.reference, window), c.pixel);
  }
  // A window of zero size has no scale to divide by, so the result is defined as the origin.
  EXPECT_EQ(ReferenceCanvas::FromWindow({5, 5}, {0, 0}), (Vector2{0, 0})) << "a minimised window";
}

}  // namespace
