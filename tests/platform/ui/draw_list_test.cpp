// The renderer's view: visible images, texts and sliders in draw order, with rectangles and
// colours already faded by their groups.

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : items) names.push_back(item.object->name());
  return names;
}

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
  health->SetValue(50);
  health->fillColor = Color::green();

  const std::vector<UiDrawItem> items = ui.DrawList();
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

TEST_F(UiTest, HiddenThingsAreNotDrawn) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeElement("Inactive", canvas, {0, 0}, {10, 10})->AddComponent<Image>();
  canvas->transform()->GetChild(0)->gameObject()->SetActive(false);
  MakeElement("DisabledImage", canvas, {0, 0}, {10, 10})->AddComponent<Image>()->SetEnabled(false);
  MakeElement("Invisible", canvas, {0, 0}, {10, 10})->AddComponent<Image>()->color = Color::clear();
  GameObject* faded = MakeElement("FadedOut", canvas, {0, 0}, {10, 10});
  faded->AddComponent<CanvasGroup>()->alpha = 0;
  faded->AddComponent<Image>();
  MakeElement("EmptyText", canvas, {0, 0}, {10, 10})->AddComponent<Text>();
  GameObject* off = MakeCanvas("Off");
  MakeElement("OnDisabledCanvas", off, {0, 0}, {10, 10})->AddComponent<Image>();
  off->GetComponent<Canvas>()->SetEnabled(false);
  MakeElement("Shown", canvas, {0, 0}, {10, 10})->AddComponent<Image>();

  EXPECT_EQ(Names(ui.DrawList()), (std::vector<std::string>{"Shown"}));
}

}  // namespace
