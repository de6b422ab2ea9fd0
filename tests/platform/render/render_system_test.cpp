// The window's part of the frame loop: events pumped from SDL's queue into the game within the
// frame, focus loss pausing the game and letting go of its controls, F12 screenshots, closing.

#include <SDL.h>
#include <stb_image.h>

#include <unistd.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render_fixture.h"
#include "sdl_events.h"
#include "x_window_pixels.h"

namespace {

// Drives a real window, its RenderSystem and an engine with synthetic SDL events. A test queues
// events with Push, lets Tick read them, or WaitForEvents once the window is paused, and then
// looks at input state, pixels, files or the log. The engine holds the UI and the render system as
// systems, so it is built last and torn down first. ShownWindowTest repeats the setup with a
// visible window to read back what the X server holds.
class RenderSystemTest : public ::testing::Test {
 protected:
  // SetUp asks this, not the constructor, so a derived fixture's override already takes effect
  // when the window is opened.
  virtual bool hidden() const { return true; }
  void SetUp() override {
    const XvfbDisplay& x = XvfbDisplay::Shared();
    ASSERT_TRUE(x.running()) << x.error();
    std::string error;
    window = Window::Open({.width = 320, .height = 180, .vsync = false, .hidden = hidden()}, error);
    ASSERT_TRUE(window) << error;
    render = RenderSystem::Create(*window, &ui, {}, error);
    ASSERT_TRUE(render) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
    EngineConfig config;
    config.headless = false;  // so the frame is drawn
    engine = std::make_unique<Engine>(config);
    engine->AddSystem(ui);
    engine->AddSystem(*render);
  }
  // The engine goes while the systems added to it are still alive. A SetUp that stopped early
  // leaves the pointer null, and resetting that does nothing.
  void TearDown() override { engine.reset(); }

  // A failed assertion here returns from this helper only; the test is marked failed but carries
  // on. SDL copies the event into its queue, so the local parameter may die afterwards.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->id();
    e.window.event = static_cast<Uint8>(what);
    Push(e);
  }

  // Declared first and so destroyed last, because both the render system and the engine are given
  // it.
  UiSystem ui;
  std::unique_ptr<Window> window;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<Engine> engine;  // last: it goes first
};

TEST_F(RenderSystemTest, WindowEventsReachTheGameInTheFrameThatReadsThem) {
  GameObject* canvas = engine->world().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* play = engine->world().CreateGameObject("Play");
  play->transform()->SetParent(canvas->transform(), false);
  play->AddComponent<RectTransform>()->sizeDelta = {200, 100};  // centred
  play->AddComponent<Image>();
  int clicks = 0;
  play->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

  // Key, press and release are all queued before a single Tick, so the click has to be recognised
  // even though the button goes down and up within one frame.
  Push(KeyEvent(SDL_SCANCODE_W, true));
  Push(MouseButtonEvent(SDL_BUTTON_LEFT, true, 160, 90));  // the window's middle: on the button
  Push(MouseButtonEvent(SDL_BUTTON_LEFT, false, 160, 90));
  engine->Tick(0.02f);
  EXPECT_FLOAT_EQ(engine->input().GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(clicks, 1) << "the UI runs after the window's events in the same frame";
}

TEST_F(RenderSystemTest, LosingFocusPausesWithinTheFrameAndLetsGoOfTheControls) {
  Push(KeyEvent(SDL_SCANCODE_SPACE, true));
  engine->Tick(0.02f);
  // Without this the later check that Jump is released would also pass if the key had never
  // arrived.
  ASSERT_TRUE(engine->input().GetButton("Jump"));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine->Tick(0.02f);
  EXPECT_TRUE(render->paused());
  EXPECT_FALSE(engine->input().GetButton("Jump"));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // No Tick follows here: the paused window reads its queue in WaitForEvents, and the focus gain
  // ends the pause there.
  render->WaitForEvents(1000);
  EXPECT_FALSE(render->paused());
}

TEST_F(RenderSystemTest, AGamepadPluggedInWhilePausedIsStillTakenUp) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine->Tick(0.02f);
  ASSERT_TRUE(render->paused());
  // Has to exist before WaitForEvents runs, since that is where the error is logged.
  LogCapture log;
  SDL_Event plugged{};
  plugged.type = SDL_CONTROLLERDEVICEADDED;
  // For this event type SDL defines `which` as a device index, not an instance id.
  plugged.cdevice.which = 99;  // no such device here: opening it fails, and says so
  Push(plugged);
  render->WaitForEvents(1000);
  EXPECT_TRUE(log.ContainsError("gamepad cannot be opened")) << "the paused window dropped the announcement";
}

TEST_F(RenderSystemTest, APausedWindowStillRedrawsWhenUncovered) {
  Camera* camera = engine->world().CreateGameObject("Main Camera")->AddComponent<Camera>();
  camera->gameObject()->SetTag("MainCamera");
  camera->clearColor = Color::green();
  engine->Tick(0.02f);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine->Tick(0.02f);
  ASSERT_TRUE(render->paused());

  // Changed after the last Tick, so red can only show if WaitForEvents itself draws a new frame; a
  // stale one would still be green.
  camera->clearColor = Color::red();
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  render->WaitForEvents(1000);
  EXPECT_RGB_NEAR(render->renderer().ReadFrame().At(10, 10), 255, 0, 0, 2);
}

TEST_F(RenderSystemTest, F12SavesTheFrameInThePicturesFolder) {
  // The process id keeps test processes running side by side out of each other's folder, and
  // clearing it first stops leftovers from upsetting the count of one file.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("transformer-shots-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  // Must be set before the Tick that handles F12, as the screenshot is written during that Tick.
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  Push(KeyEvent(SDL_SCANCODE_F12, true));
  engine->Tick(0.02f);
  unsetenv("XDG_PICTURES_DIR");

  std::vector<std::filesystem::path> shots;
  // Iterating a missing folder would throw; with this check an unsaved screenshot shows up as a
  // count of 0 instead.
  if (std::filesystem::exists(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder)) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].extension(), ".png");
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver four channels per pixel whatever the file holds.
  unsigned char* pixels = stbi_load(shots[0].c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(pixels);
  stbi_image_free(pixels);
  // Compared with the drawable size and not the requested 320 x 180, since the two can differ on a
  // scaled display.
  EXPECT_EQ(w, window->drawableSize().width);
  EXPECT_EQ(h, window->drawableSize().height);
  std::filesystem::remove_all(folder);
}

// A shown window is drawn into directly; what the X server holds for it is the frame.
class ShownWindowTest : public RenderSystemTest {
 protected:
  bool hidden() const override { return false; }

  /// The window's pixel at (x, y) as the X server has it.
  FramePixels::Rgba ServerPixel(int x, int y) {
    FramePixels::Rgba pixel{};
    std::string error;
    // The failure is recorded without stopping the test, because fatal assertions cannot be used
    // in a function that returns a value; the caller then gets an all-zero pixel.
    if (!ReadXWindowPixel(SDL_GetWindowFromID(window->id()), x, y, pixel, error)) ADD_FAILURE() << error;
    return pixel;
  }

  // The square covers the middle of the view and leaves the corners to the clear colour, so one
  // pixel of each tells them apart. Being unlit, it shows plain red without a light in the scene.
  void ShowRedSquareOnBlue() {
    Camera* camera = engine->world().CreateGameObject("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->clearColor = Color::blue();
    camera->transform()->SetPosition({0, 0, -3});
    GameObject* square = engine->world().CreateGameObject("Square");
    square->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    square->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>(ShaderKind::Unlit, Color::red()));
  }
};

TEST_F(ShownWindowTest, TheFrameIsDrawnIntoTheWindowWithoutACopy) {
  ShowRedSquareOnBlue();
  engine->Tick(0.02f);
  engine->Tick(0.02f);
  EXPECT_RGB_NEAR(ServerPixel(160, 90), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(ServerPixel(5, 5), 0, 0, 255, 2);
  EXPECT_EQ(render->renderer().ReadFrame().width, 0) << "no off-screen frame was made";
}

TEST_F(ShownWindowTest, AScreenshotOfAShownWindowIsTheFrameItShows) {
  ShowRedSquareOnBlue();
  engine->Tick(0.02f);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("transformer-shown-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(render->SaveScreenshot(file, error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(pixels);
  const auto at = [&](int x, int y) {
    // Rows are stored one after another, four bytes per pixel: in an image 320 wide, (5, 5) starts
    // at byte (5 * 320 + 5) * 4 = 6420.
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return FramePixels::Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_RGB_NEAR(at(w / 2, h / 2), 255, 0, 0, 2);
  EXPECT_RGB_NEAR(at(5, 5), 0, 0, 255, 2);
  // Freed only after the last call of `at`, which reads straight from this buffer.
  stbi_image_free(pixels);
  std::filesystem::remove(file);
}

TEST_F(RenderSystemTest, ClosingTheWindowIsReported) {
  // A quit event names no window, so it is pushed directly and not through PushWindowEvent.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  engine->Tick(0.02f);
  EXPECT_TRUE(render->closeRequested());
}

}  // namespace
