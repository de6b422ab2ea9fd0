// The game's HUD (the test scene scenes/test/hud_controls.json) in a real window on a private
// Xvfb server, driven by SDL finger events as a phone's touch screen sends them: the stick and
// the look pad read alike in windows of three shapes, a pause panel opened by a tap lets go of
// the fingers' controls on that frame, and the game's own screenshot shows the controls round,
// in their corners, with whole labels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/register_types.h"
#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_system.h"
#include "png_file.h"
#include "sdl_events.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"
#include "xvfb_display.h"

namespace fs = std::filesystem;

namespace {

struct WindowShape {
  int width;
  int height;
  /// Window pixels per canvas unit: the smaller of width / 1280 and height / 720.
  float k() const { return std::min(static_cast<float>(width) / 1280, static_cast<float>(height) / 720); }
};
void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

/// A content folder holding only the HUD scene and what it uses, first in its build list.
void WriteHudContent(const fs::path& content) {
  const fs::path source = TRANSFORMER_SOURCE_CONTENT;
  for (const char* file : {"scenes/test/hud_controls.json", "sprites/disc.png", "materials/grass.json", "layers.json"}) {
    fs::create_directories((content / file).parent_path());
    fs::copy_file(source / file, content / file);
  }
  std::ofstream(content / "build.json") << R"({"scenes": ["scenes/test/hud_controls.json"]})";
}

class HudWindow : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    const XvfbDisplay& x = XvfbDisplay::Shared();
    ASSERT_TRUE(x.running()) << x.error();
    RegisterAllTypes();
    WriteHudContent(scratch.path() / "content");
    std::string error;
    window = Window::Open({.width = shape().width, .height = shape().height, .vsync = false, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    render = RenderSystem::Create(*window, &ui, {}, error);
    ASSERT_TRUE(render) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EngineConfig config;
    config.contentDir = scratch.path() / "content";
    config.headless = false;
    engine = std::make_unique<Engine>(config);
    engine->AddSystem(ui);
    engine->AddSystem(*render);
    LoadErrors errors;
    ASSERT_TRUE(engine->scenes().LoadNow(0, errors)) << errors.ToString();
    engine->Tick(0.02f);
  }
  void TearDown() override { engine.reset(); }

  WindowShape shape() const { return GetParam(); }
  /// A finger event at a window pixel (SDL gives fingers as fractions of the window).
  void Finger(Uint32 type, SDL_FingerID finger, Vector2 pixel) {
    SDL_Event e = FingerEvent(type, finger, pixel.x / static_cast<float>(shape().width),
                              pixel.y / static_cast<float>(shape().height));
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  /// A point of the layout given in canvas units from a window corner, as a window pixel.
  Vector2 FromBottomLeft(Vector2 units) const { return {units.x * shape().k(), shape().height - units.y * shape().k()}; }
  Vector2 FromBottomRight(Vector2 units) const {
    return {shape().width - units.x * shape().k(), shape().height - units.y * shape().k()};
  }
  Vector2 FromTopRight(Vector2 units) const { return {shape().width - units.x * shape().k(), units.y * shape().k()}; }
  float Axis(const char* name) { return engine->input().GetAxis(name); }

  const ScratchDir scratch;
  UiSystem ui;
  std::unique_ptr<Window> window;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<Engine> engine;  // last: it goes first
};

TEST_P(HudWindow, TheStickReadsAThumbsTravelAlikeAcrossAndUp) {
  // The stick is 240 units round with its centre 200 units in from the bottom left corner.
  const Vector2 centre = FromBottomLeft({200, 200});
  const float rimPixels = 120 * shape().k();
  struct Drag {
    const char* name;
    Vector2 to;  // window pixels from the centre, y down
    Vector2 expected;
  };
  const float v = (0.6f - 0.1f) / 0.9f;  // six tenths of the way out, past a dead zone of a tenth
  const float d = 0.6f * rimPixels;
  const float diagonal = d * std::sqrt(0.5f);
  for (const Drag& drag : {Drag{"right", {d, 0}, {v, 0}}, Drag{"up", {0, -d}, {0, v}},
                           Drag{"up left at 45 degrees", {-diagonal, -diagonal}, {-v * std::sqrt(0.5f), v * std::sqrt(0.5f)}}}) {
    SCOPED_TRACE(drag.name);
    Finger(SDL_FINGERDOWN, 7, centre);
    Finger(SDL_FINGERMOTION, 7, centre + drag.to * 0.5f);
    Finger(SDL_FINGERMOTION, 7, centre + drag.to);
    engine->Tick(0.02f);
    // Finger positions pass through SDL as fractions of the window: a pixel's worth of rounding.
    EXPECT_NEAR(Axis("Horizontal"), drag.expected.x, 0.02f);
    EXPECT_NEAR(Axis("Vertical"), drag.expected.y, 0.02f);
    Finger(SDL_FINGERUP, 7, centre + drag.to);
    engine->Tick(0.02f);
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
  }
}

TEST_P(HudWindow, TheLookPadTurnsByLayoutUnitsTimesThePlayersSensitivity) {
  engine->input().SetLookSensitivity(2);
  // The pad's sensitivity is 0.1 per unit: 60 units right, then 60 up, turn 12 each way at 2.
  const Vector2 start{0.7f * static_cast<float>(shape().width), 0.5f * static_cast<float>(shape().height)};
  const float step = 60 * shape().k();
  Finger(SDL_FINGERDOWN, 3, start);
  engine->Tick(0.02f);
  Finger(SDL_FINGERMOTION, 3, start + Vector2{step, 0});
  engine->Tick(0.02f);
  EXPECT_NEAR(Axis("Mouse X"), 12.0f, 0.3f);
  EXPECT_NEAR(Axis("Mouse Y"), 0.0f, 0.3f);
  Finger(SDL_FINGERMOTION, 3, start + Vector2{step, -step});
  engine->Tick(0.02f);
  EXPECT_NEAR(Axis("Mouse X"), 0.0f, 0.3f);
  EXPECT_NEAR(Axis("Mouse Y"), 12.0f, 0.3f);
  Finger(SDL_FINGERUP, 3, start + Vector2{step, -step});
  engine->Tick(0.02f);
  EXPECT_EQ(Axis("Mouse X"), 0.0f);
}

TEST_P(HudWindow, ATapOnPauseLetsGoOfFireAndTheStickOnThatFrame) {
  // The game's pause opens the panel; here the button does it directly.
  GameObject* hud = GameObject::Find("/HUD");
  ASSERT_NE(hud, nullptr);
  GameObject* panel = hud->FindChild("PausePanel");
  GameObject* pause = hud->FindChild("PauseButton");
  ASSERT_TRUE(panel && pause);
  pause->GetComponent<Button>()->onClick.AddListener([panel] { panel->SetActive(true); });

  const Vector2 stick = FromBottomLeft({200, 200});
  Finger(SDL_FINGERDOWN, 1, FromBottomRight({150, 150}));  // fire
  Finger(SDL_FINGERDOWN, 2, stick);
  Finger(SDL_FINGERMOTION, 2, stick + Vector2{130 * shape().k(), 0});
  engine->Tick(0.02f);
  ASSERT_TRUE(engine->input().GetButton("Fire1"));
  ASSERT_NEAR(Axis("Horizontal"), 1.0f, 1e-4f);

  Finger(SDL_FINGERDOWN, 3, FromTopRight({70, 70}));
  Finger(SDL_FINGERUP, 3, FromTopRight({70, 70}));
  engine->Tick(0.02f);
  ASSERT_TRUE(panel->activeSelf()) << "the tap reached the pause button";
  EXPECT_FALSE(engine->input().GetButton("Fire1"));
  EXPECT_EQ(Axis("Horizontal"), 0.0f);
  Finger(SDL_FINGERMOTION, 2, stick + Vector2{0, -130 * shape().k()});
  engine->Tick(0.02f);
  EXPECT_EQ(Axis("Vertical"), 0.0f) << "the finger left on the stick steers nothing under the panel";
}

// The game's own screenshot of the HUD: the shape the player sees.
class HudScreenshot : public ::testing::TestWithParam<WindowShape> {
 protected:
  std::optional<Png> Shoot() {
    WriteHudContent(scratch.path() / "content");
    const fs::path shot = scratch.path() / "hud.png";
    const WindowShape s = GetParam();
    const EnvironmentChanges environment = {{"DISPLAY", XvfbDisplay::Shared().display()},
                                            {"WAYLAND_DISPLAY", std::nullopt},
                                            {"SDL_VIDEODRIVER", std::nullopt},
                                            {"XDG_CONFIG_HOME", (scratch.path() / "config").string()},
                                            {"HOME", scratch.path().string()}};
    const ProcessResult run = RunProcess({GameBinary(), "--content", (scratch.path() / "content").string(), "--data-dir",
                                          (scratch.path() / "data").string(), "--scene", "0", "--size",
                                          std::to_string(s.width) + "x" + std::to_string(s.height), "--screenshot",
                                          shot.string(), "--frames", "3"},
                                         environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::optional<Png> picture = ReadPng(shot);
    if (!picture) return std::nullopt;
    // Kept beside the tests for a person to look at.
    fs::copy_file(shot, fs::current_path() / ("window_hud_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png"),
                  fs::copy_options::overwrite_existing);
    return picture;
  }

  const ScratchDir scratch;
};

// Over a green ground and a blue sky, only the fire button is mostly red.
bool Reddish(std::array<int, 3> c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; }
bool White(std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }

TEST_P(HudScreenshot, ShowsTheControlsRoundInTheirCornersWithWholeLabels) {
  ASSERT_TRUE(XvfbDisplay::Shared().running()) << XvfbDisplay::Shared().error();
  const std::optional<Png> png = Shoot();
  ASSERT_TRUE(png);
  const WindowShape s = GetParam();
  const float k = s.k();
  ASSERT_EQ(png->width, s.width);

  // The fire button: a disc of 170 units, its centre 150 units in from the bottom right corner.
  const int cx = static_cast<int>(std::lround(s.width - 150 * k)), cy = static_cast<int>(std::lround(s.height - 150 * k));
  // A row and a column off the centre, clear of the white label, each cross the disc along a chord.
  const int row = cy + static_cast<int>(50 * k), column = cx + static_cast<int>(60 * k);
  auto red = [&](int x, int y) { return Reddish(png->At(x, y)); };
  int left = cx, right = cx, top = cy, bottom = cy;
  while (left > 0 && red(left - 1, row)) --left;
  while (right < s.width - 1 && red(right + 1, row)) ++right;
  while (top > 0 && red(column, top - 1)) --top;
  while (bottom < s.height - 1 && red(column, bottom + 1)) ++bottom;
  const auto chord = [&](float offset) { return 2 * std::sqrt(85 * 85 - offset * offset) * k; };
  EXPECT_NEAR(static_cast<float>(right - left + 1), chord(50), 5) << "across the fire button, in pixels";
  EXPECT_NEAR(static_cast<float>(bottom - top + 1), chord(60), 5) << "up the fire button, in pixels";
  EXPECT_NEAR(0.5f * static_cast<float>(left + right), cx, 3) << "its centre as far in from the right as at 1280x720";
  EXPECT_NEAR(0.5f * static_cast<float>(top + bottom), cy, 3) << "and up from the bottom";

  // TRANSFORM: one line of white inside its 190 x 70 button, 320 units up from the bottom right.
  const int bx0 = static_cast<int>(s.width - 245 * k), bx1 = static_cast<int>(s.width - 55 * k);
  const int by0 = static_cast<int>(s.height - 355 * k), by1 = static_cast<int>(s.height - 285 * k);
  int firstRow = s.height, lastRow = -1, whiteLeftOfButton = 0;
  for (int y = by0 - static_cast<int>(40 * k); y < by1 + static_cast<int>(40 * k); ++y)
    for (int x = bx0 - static_cast<int>(60 * k); x < bx1; ++x) {
      if (!White(png->At(x, y))) continue;
      if (x < bx0) ++whiteLeftOfButton;
      firstRow = std::min(firstRow, y);
      lastRow = std::max(lastRow, y);
    }
  ASSERT_GE(lastRow, 0) << "no label on the transform button";
  EXPECT_LT(lastRow - firstRow, 34 * k) << "one line of 26-unit text, rows " << firstRow << ".." << lastRow;
  EXPECT_GE(firstRow, by0);
  EXPECT_LE(lastRow, by1);
  EXPECT_EQ(whiteLeftOfButton, 0) << "the word runs out of its button";
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudScreenshot,
                         ::testing::Values(WindowShape{1280, 720}, WindowShape{1600, 900}, WindowShape{800, 600}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

INSTANTIATE_TEST_SUITE_P(Shapes, HudWindow,
                         ::testing::Values(WindowShape{1280, 720}, WindowShape{1600, 900}, WindowShape{800, 600}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
