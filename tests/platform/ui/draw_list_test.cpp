// The renderer's view: visible images, texts and sliders in draw order, with rectangles and
// colours already faded by their groups and tinted by the state of the control they belong to.

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

// Builds small canvases through the UiTest fixture, asks ui.DrawList() for a flat list of items,
// and compares names, rectangles, colours and fills with values worked out by hand. Order is
// checked by reducing the list to object names; single items are checked by index or looked up by
// name. The list is a snapshot returned by value, so a test has to ask again after it changes the
// scene. Pointer presses only show up in the colours once a Tick has run.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : items) names.push_back(item.object->name());
  return names;
}

// Menu is created after Hud but has the lower sorting order, so its Background comes first,
// underneath. Inside Hud the walk is depth first: Panel, then its child PanelTitle, then Panel's
// sibling Top. The canvases carry no graphic and give no item.
TEST_F(UiTest, DrawListFollowsSortingOrderThenTheHierarchy) {
  GameObject* hud = MakeCanvas("Hud", 1);
  GameObject* menu = MakeCanvas("Menu", 0);
  GameObject* panel = MakeElement("Panel", hud, {0, 0}, {300, 300});
  panel->AddComponent<Image>();
  MakeElement("PanelTitle", panel, {0, 250}, {300, 50})->AddComponent<Text>()->text = "Paused";
  MakeElement("Top", hud, {0, 0}, {10, 10})->AddComponent<Image>();
  MakeElement("Background", menu, {0, 0}, {1280, 720})->AddComponent<Image>();

  EXPECT_EQ(Names(ui.DrawList()), (std::vector<std::string>{"Background", "Panel", "PanelTitle", "Top"}));
}

TEST_F(UiTest, DrawListCarriesWhatTheRendererNeeds) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* fading = MakeElement("Fading", canvas, {0, 0}, {400, 400});
  // The group sits on a parent without a graphic, so Fading itself gives no item, yet its alpha
  // multiplies into the child: Bar's 0.8 * 0.5 is the 0.4 expected below. Timer and Health hang
  // directly from the canvas and are not faded.
  fading->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* bar = MakeElement("Bar", fading, {10, 10}, {200, 20})->AddComponent<Image>();
  bar->color = {1, 0, 0, 0.8f};
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.25f);
  auto* label = MakeElement("Timer", canvas, {500, 600}, {100, 40})->AddComponent<Text>();
  label->text = "01:29";
  label->fontSize = 32;
  label->alignment = TextAnchor::MiddleCenter;
  auto* health = MakeElement("Health", canvas, {0, 700}, {300, 20})->AddComponent<Slider>();
  health->SetMaxValue(200);
  // A slider's fill is expected as a fraction, not as its raw value: 50 of 200 gives 0.25.
  health->SetValue(50);
  health->fillColor = Color::green();

  const std::vector<UiDrawItem> items = ui.DrawList();
  // ASSERT rather than EXPECT, because the checks below index items[0] to items[2] and a shorter
  // list must end the test here.
  ASSERT_EQ(Names(items), (std::vector<std::string>{"Bar", "Timer", "Health"}));
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Image);
  ExpectRect(items[0].rect, {10, 10}, {200, 20});
  EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(items[0].fillAmount, 0.25f);
  EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "01:29");
  EXPECT_EQ(items[1].fontSize, 32);
  EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Slider);
  EXPECT_FLOAT_EQ(items[2].fillAmount, 0.25f);
  EXPECT_EQ(items[2].fillColor, Color::green());
}

// Each element is hidden by a different means and Shown by none, so an unexpected name in the
// final list tells which rule failed.
TEST_F(UiTest, HiddenThingsAreNotDrawn) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeElement("Inactive", canvas, {0, 0}, {10, 10})->AddComponent<Image>();
  // GetChild(0) is Inactive only because no other child has been added to the canvas yet; keep
  // this line right after its creation.
  canvas->transform()->GetChild(0)->gameObject()->SetActive(false);
  MakeElement("DisabledImage", canvas, {0, 0}, {10, 10})->AddComponent<Image>()->SetEnabled(false);
  MakeElement("Invisible", canvas, {0, 0}, {10, 10})->AddComponent<Image>()->color = Color::clear();
  GameObject* faded = MakeElement("FadedOut", canvas, {0, 0}, {10, 10});
  // The group is on the same object as the image, so this also checks that a group fades its own
  // object's graphic and not just children.
  faded->AddComponent<CanvasGroup>()->alpha = 0;
  faded->AddComponent<Image>();
  MakeElement("EmptyText", canvas, {0, 0}, {10, 10})->AddComponent<Text>();
  GameObject* off = MakeCanvas("Off");
  MakeElement("OnDisabledCanvas", off, {0, 0}, {10, 10})->AddComponent<Image>();
  // Only the Canvas component is switched off. The object and its child stay active, and the child
  // must still drop out of the list.
  off->GetComponent<Canvas>()->SetEnabled(false);
  MakeElement("Shown", canvas, {0, 0}, {10, 10})->AddComponent<Image>();

  EXPECT_EQ(Names(ui.DrawList()), (std::vector<std::string>{"Shown"}));
}

// What one item of a small HUD is drawn in, by the name of its object.
Color ColourOf(const std::vector<UiDrawItem>& items, const std::string& name, bool fill = false) {
  // A name alone can match two items: Health has both an Image and a Slider on one object. With
  // fill set only the slider item matches and its fillColor is returned; otherwise the slider is
  // skipped and the graphic's own colour is returned.
  for (const UiDrawItem& item : items)
    if (item.object->name() == name && (item.kind == UiDrawItem::Kind::Slider) == fill)
      return fill ? item.fillColor : item.color;
  // ADD_FAILURE records the failure without returning, which lets it be used in a function that
  // returns a value; the clear colour then lets the remaining checks run.
  ADD_FAILURE() << "no item for " << name;
  return Color::clear();
}

TEST_F(UiTest, AControlsStateTintReachesItsChildGraphicsAndIsItsOwnSetting) {
  GameObject* canvas = MakeCanvas("HUD");
  // The tint expected from a control with interactable off when the test sets no tint of its own;
  // darker, below, is the one expected from a default pressed button.
  const Color dim{0.6f, 0.6f, 0.6f, 0.5f};
  const Color darker{0.7f, 0.7f, 0.7f, 1.0f};

  // A transform button the player cannot use yet, with its label.
  int clicks = 0;
  Button* transform = MakeButton("Transform", canvas, {1000, 300}, {200, 70}, clicks);
  // Tints multiply channel by channel, alpha included: {1, 0.5, 0, 1} times dim gives {0.6, 0.3,
  // 0, 0.5}.
  transform->gameObject()->AddComponent<Image>()->color = {1, 0.5f, 0, 1};
  MakeElement("Label", transform->gameObject(), {0, 0}, {200, 70})->AddComponent<Text>()->text = "TRANSFORM";
  transform->interactable = false;
  // Two bars the player cannot drag: one dimmed as usual, one kept bright by its designer.
  auto* pump = MakeElement("Pump", canvas, {400, 100}, {400, 30})->AddComponent<Slider>();
  pump->fillColor = Color::green();
  pump->interactable = false;
  GameObject* healthObject = MakeElement("Health", canvas, {30, 660}, {400, 30});
  healthObject->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
  auto* health = healthObject->AddComponent<Slider>();
  health->fillColor = Color::green();
  health->interactable = false;
  health->disabledTint = Color::white();
  // A stick held by a finger: its knob darkens with its base.
  GameObject* stickObject = MakeElement("Stick", canvas, {80, 80}, {240, 240});
  stickObject->AddComponent<Image>();
  stickObject->AddComponent<Joystick>()->pressedTint = {0.5f, 0.5f, 0.5f, 1};
  MakeElement("Knob", stickObject, {70, 70}, {100, 100})->AddComponent<Image>();
  // A fire button with the default pressed tint, held too.
  MakeButton("Fire", canvas, {1100, 60}, {120, 120}, clicks)->gameObject()->AddComponent<Image>();
  // The point lies in the stick (80 to 320) and also on its Knob (150 to 250), so the press must
  // pass from the child image to the joystick that owns it. The second pointer lands inside Fire.
  ui.PointerDown(0, {200, 200});
  ui.PointerDown(1, {1150, 100});
  Tick();

  const std::vector<UiDrawItem> items = ui.DrawList();
  EXPECT_EQ(ColourOf(items, "Transform"), (Color{0.6f, 0.3f, 0, 0.5f}));
  EXPECT_EQ(ColourOf(items, "Label"), dim) << "the disabled button's label dims with it";
  EXPECT_EQ(ColourOf(items, "Pump", true), (Color{0, 0.6f, 0, 0.5f}));
  EXPECT_EQ(ColourOf(items, "Health", true), Color::green()) << "a white disabled tint keeps the bar bright";
  // The same disabled slider's background image also keeps its colour, since the white tint covers
  // the whole control.
  EXPECT_EQ(ColourOf(items, "Health"), (Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(ColourOf(items, "Stick"), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(ColourOf(items, "Knob"), (Color{0.5f, 0.5f, 0.5f, 1})) << "the knob under the thumb shows the press";
  EXPECT_EQ(ColourOf(items, "Fire"), darker);

  ui.PointerUp(0, {200, 200});
  ui.PointerUp(1, {1150, 100});
  transform->interactable = true;
  Tick();
  const std::vector<UiDrawItem> released = ui.DrawList();
  // These three graphics have no colour of their own, so white means the tint is fully gone.
  // Transform is left out because its image is orange even when untinted.
  for (const char* name : {"Label", "Knob", "Fire"}) EXPECT_EQ(ColourOf(released, name), Color::white()) << name;
}

}  // namespace
