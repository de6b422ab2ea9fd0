// A play session recorded in the window replays headless to the same result: the recording is
// made from real window events (keys, mouse buttons, mouse look, a UI click), written as an input
// script file, read back and played into a fresh headless engine with the same frame times.

#include <SDL.h>

#include "platform/core/script.h"
#include "platform/input/input_script.h"
#include "platform/render/input_recorder.h"
#include "platform/render/render_system.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render_fixture.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFrames = 40;

// Everything the game could do with the input it reads, kept for comparing two runs.
struct WalkerState {
  Vector3 position{0.0f};
  int jumps = 0;
  int fireFrames = 0;
  int fireReleases = 0;
  int aimFrames = 0;
  float look = 0;
  int transforms = 0;
  int clicks = 0;
  int emoteFrames = 0;  // a plain key held down
};

class Walker : public Script, public WalkerState {
 public:
  void Update() override {
    position += Vector3(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")) * Time::deltaTime();
    if (Input::GetButtonDown("Jump")) ++jumps;
    if (Input::GetButton("Fire1")) ++fireFrames;
    if (Input::GetButtonUp("Fire1")) ++fireReleases;
    if (Input::GetButton("Fire2")) ++aimFrames;
    look += Input::GetAxis("Mouse X") - 2 * Input::GetAxis("Mouse Y");
    if (Input::GetKeyDown(KeyCode::C)) ++transforms;
    if (Input::GetKey(KeyCode::E)) ++emoteFrames;
  }
};

// The same scene in both runs: the walker and a button (reference rectangle 0,0 200x100).
Walker* BuildScene(Engine& engine) {
  Walker* walker = engine.world().CreateGameObject("Player")->AddComponent<Walker>();
  GameObject* canvas = engine.world().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = engine.world().CreateGameObject("Transform");
  button->transform()->SetParent(canvas->transform(), false);
  auto* rect = button->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = Vector2{0, 0};
  rect->sizeDelta = {200, 100};
  button->AddComponent<Image>();
  button->AddComponent<Button>()->onClick.AddListener([walker] { ++walker->clicks; });
  return walker;
}

SDL_Event Key(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = key;
  return e;
}
SDL_Event Mouse(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 200;
  e.motion.y = 50;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// What the player does, by frame. The window is 320 x 180: (20, 170) is on the button.
std::vector<SDL_Event> EventsOfFrame(int frame) {
  switch (frame) {
    case 2: return {Key(SDL_SCANCODE_W, true)};
    case 5: return {Key(SDL_SCANCODE_SPACE, true)};
    case 6: return {Key(SDL_SCANCODE_SPACE, false)};
    case 8: return {Mouse(SDL_BUTTON_LEFT, true, 250, 40), Key(SDL_SCANCODE_E, true)};
    case 12: return {Key(SDL_SCANCODE_W, false), Key(SDL_SCANCODE_D, true)};
    case 14: return {Mouse(SDL_BUTTON_RIGHT, true, 250, 40), Mouse(SDL_BUTTON_LEFT, false, 250, 40)};
    case 15: return {Motion(7, -3)};
    case 16: return {Motion(-2, 1), Motion(5, 0), Key(SDL_SCANCODE_E, false)};
    case 18: return {Mouse(SDL_BUTTON_RIGHT, false, 250, 40), Key(SDL_SCANCODE_C, true), Key(SDL_SCANCODE_C, false)};
    case 20: return {Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false)};  // a tap inside one frame
    case 22: return {Mouse(SDL_BUTTON_LEFT, true, 20, 170)};
    case 23: return {Mouse(SDL_BUTTON_LEFT, false, 20, 170)};
    case 25: return {Key(SDL_SCANCODE_D, false), Key(SDL_SCANCODE_LSHIFT, true)};
    case 30: return {Key(SDL_SCANCODE_A, true)};  // held to the end of the session
    default: return {};
  }
}

TEST(InputRecorder, ARecordedSessionReplaysHeadlessToTheSameResult) {
  const XvfbDisplay& x = XvfbDisplay::Shared();
  ASSERT_TRUE(x.running()) << x.error();
  WalkerState recorded;
  std::string scriptText;
  {
    std::string error;
    auto window = Window::Open({.width = 320, .height = 180, .vsync = false, .hidden = true}, error);
    ASSERT_TRUE(window) << error;
    UiSystem ui;
    auto render = RenderSystem::Create(*window, &ui, {}, error);
    ASSERT_TRUE(render) << error;
    InputRecorder recorder(&ui);
    render->desktopInput().SetPointerObserver(recorder.PointerObserver());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EngineConfig config;
    config.headless = false;
    Engine engine(config);
    engine.AddSystem(ui);
    engine.AddSystem(*render);
    engine.AddSystem(recorder);
    Walker* walker = BuildScene(engine);
    for (int frame = 1; frame <= kFrames; ++frame) {
      for (SDL_Event event : EventsOfFrame(frame)) ASSERT_EQ(SDL_PushEvent(&event), 1);
      engine.Tick(kFrameTime);
    }
    recorded = static_cast<const WalkerState&>(*walker);
    scriptText = recorder.ToJsonText();
    EXPECT_EQ(recorder.recordedFrames(), kFrames);
  }
  // The session did something worth replaying.
  EXPECT_EQ(recorded.jumps, 2);
  EXPECT_EQ(recorded.fireFrames, 6);
  EXPECT_EQ(recorded.fireReleases, 1);
  EXPECT_EQ(recorded.aimFrames, 4);
  EXPECT_EQ(recorded.transforms, 1);
  EXPECT_EQ(recorded.clicks, 1);
  EXPECT_EQ(recorded.emoteFrames, 8);
  EXPECT_NE(recorded.look, 0.0f);
  EXPECT_GT(recorded.position.z, 0.0f);

  LoadErrors errors;
  std::optional<InputScript> script = InputScript::Parse(scriptText, "session.json", errors);
  ASSERT_TRUE(script) << errors.size() << " error(s) in\n" << scriptText;

  Engine engine{EngineConfig{}};
  UiSystem ui;
  engine.AddSystem(ui);
  Walker* replayed = BuildScene(engine);
  engine.SetInputScript(std::move(*script));
  for (int frame = 1; frame <= kFrames; ++frame) engine.Tick(kFrameTime);
  engine.RemoveSystem(ui);

  EXPECT_EQ(replayed->position, recorded.position) << scriptText;
  EXPECT_EQ(replayed->jumps, recorded.jumps);
  EXPECT_EQ(replayed->fireFrames, recorded.fireFrames);
  EXPECT_EQ(replayed->fireReleases, recorded.fireReleases);
  EXPECT_EQ(replayed->aimFrames, recorded.aimFrames);
  EXPECT_EQ(replayed->look, recorded.look);
  EXPECT_EQ(replayed->transforms, recorded.transforms);
  EXPECT_EQ(replayed->clicks, recorded.clicks);
  EXPECT_EQ(replayed->emoteFrames, recorded.emoteFrames);
}

TEST(InputRecorder, WritesOneFrameNumberedEventPerLine) {
  InputRecorder recorder(nullptr);
  Engine engine{EngineConfig{}};
  engine.AddSystem(recorder);
  engine.input().SetButton(InputSource::Desktop, "Jump", true);
  engine.Tick(0.5f);
  engine.input().SetButton(InputSource::Desktop, "Jump", false);
  engine.input().SetAxis(InputSource::Desktop, "Horizontal", 0.5f);
  engine.Tick(0.5f);
  engine.RemoveSystem(recorder);
  EXPECT_EQ(recorder.ToJsonText(),
            "{\"events\": [\n"
            "  {\"frame\":1,\"press\":\"Jump\"},\n"
            "  {\"axis\":{\"Horizontal\":0.5},\"frame\":2}\n"
            "]}\n");
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "transformer-recording" / "session.json";
  std::string error;
  ASSERT_TRUE(recorder.Save(file, error)) << error;
  LoadErrors errors;
  EXPECT_TRUE(InputScript::LoadFile(file.string(), errors));
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
