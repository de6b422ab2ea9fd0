// Held on-screen controls let go as soon as they are covered by a panel, hidden, their canvas
// is switched off or they stop taking presses: the stick back to 0, fire up, on that frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "ui_fixture.h"

namespace {

// A HUD with a stick and a fire button under a pause panel that the pause button opens.
class Hud : public UiTest {
 public:
  Hud() {
    controls = MakeElement("Controls", hud, {0, 0}, {1280, 720});
    stick = MakeElement("Stick", controls, {80, 80}, {240, 240})->AddComponent<Joystick>();
    stick->deadZone = 0;
    fire = MakeElement("Fire", controls, {1060, 60}, {160, 160})->AddComponent<HoldButton>();
    fire->virtualButton = "Fire1";
    // Counted outside the fixture: the scene's teardown lets go of a held fire after ~Hud.
    fire->onPointerUp.AddListener([ups = fireUps] { ++*ups; });
    pausePanel = MakeElement("PausePanel", hud, {0, 0}, {1280, 720});
    pausePanel->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    pausePanel->SetActive(false);
    MakeButton("Pause", hud, {1160, 600}, {100, 100}, pauseClicks)->onClick.AddListener([this] {
      pausePanel->SetActive(true);
    });
  }

  /// A finger on fire and one pushing the stick full right.
  void HoldFireAndSteer() {
    ui.PointerDown(1, {1140, 140});
    ui.PointerDown(2, {200, 200});
    ui.PointerMove(2, {320, 200});
    Tick();
    ASSERT_TRUE(engine.input().GetButton("Fire1"));
    ASSERT_FLOAT_EQ(engine.input().GetAxis("Horizontal"), 1.0f);
  }
  void TapPause() {
    ui.PointerDown(3, {1200, 650});
    ui.PointerUp(3, {1200, 650});
  }
  void OpenPanel(Vector2 min, Vector2 size) { MakeElement("Panel", hud, min, size)->AddComponent<Image>(); }
  void Slide(int finger, Vector2 to) { ui.PointerMove(finger, to); }

  GameObject* hud = MakeCanvas("HUD");
  GameObject* controls = nullptr;
  GameObject* pausePanel = nullptr;
  Joystick* stick = nullptr;
  HoldButton* fire = nullptr;
  int pauseClicks = 0;
  std::shared_ptr<int> fireUps = std::make_shared<int>(0);
};

struct LossCase {
  std::string name;
  std::function<void(Hud&)> change;  // made between two frames
  bool released;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class ControlsLoss : public Hud, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ControlsLoss, LetGoOnTheFrameOfTheChange) {
  HoldFireAndSteer();
  GetParam().change(*this);
  Tick();
  VirtualInput& input = engine.input();
  if (!GetParam().released) {
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(*fireUps, 0);
    return;
  }
  EXPECT_FALSE(input.GetButton("Fire1")) << "fire let go on this frame";
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "the stick back to 0 on this frame";
  EXPECT_EQ(stick->knobOffset(), (Vector2{0, 0}));
  EXPECT_EQ(*fireUps, 1);

  // The fingers that stay down move and lift later: nothing steers, fire does not end twice.
  ui.PointerMove(2, {200, 320});
  Tick();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  ui.PointerUp(1, {1140, 140});
  ui.PointerUp(2, {200, 320});
  Tick();
  EXPECT_EQ(*fireUps, 1);
  EXPECT_FALSE(input.GetButtonUp("Fire1"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ControlsLoss,
    ::testing::Values(
        LossCase{"ATapOnPauseOpensAPanelOverThem", [](Hud& h) { h.TapPause(); }, true},
        LossCase{"GameCodeOpensThePanel", [](Hud& h) { h.pausePanel->SetActive(true); }, true},
        LossCase{"TheirCanvasIsSwitchedOff", [](Hud& h) { h.hud->GetComponent<Canvas>()->SetEnabled(false); }, true},
        LossCase{"TheyAreHidden", [](Hud& h) { h.controls->SetActive(false); }, true},
        LossCase{"TheirGroupStopsTakingPresses",
                 [](Hud& h) { h.controls->AddComponent<CanvasGroup>()->interactable = false; }, true},
        LossCase{"TheirGroupLetsPointersThrough",
                 [](Hud& h) { h.controls->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
        LossCase{"APanelOpensElsewhere",
                 [](Hud& h) { h.OpenPanel({500, 400}, {300, 200}); },
                 false},
        // Pressed controls keep their fingers wherever they wander.
        LossCase{"TheFingersSlideOffTheirControls",
                 [](Hud& h) {
                   h.Slide(1, {900, 140});
                   h.Slide(2, {700, 200});
                 },
                 false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
