// A play session recorded in the window replays headless to the same result: the recording is
// made from real window events (keys, mouse buttons, mouse look, a UI click, a slider dragged, a
// hold button pressed),
// written as an input script file, read back and played into a fresh headless engine with the
// same frame times.

#include <SDL.h>

#include "platform/core/script.h"
#include "platform/input/input_script.h"
#include "platform/render/input_recorder.h"
#include "platform/render/render_system.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "render_fixture.h"
#include "sdl_events.h"
#include "support/scratch_dir.h"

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
  int boostFrames = 0;  // the hold button's virtual button held
  std::vector<long> boostDowns;  // frames of the hold button's onPointerDown
  std::vector<long> boostUps;    // and of its onPointerUp
  std::vector<std::pair<long, float>> volumeHeard;  // frame and value of each change of the slider
  std::vector<float> volumeRead;                    // the slider's value as each Update read it
};

class Walker : public Script, public WalkerState {
 public:
  Ref<Slider> volume;

  void Update() override {
    if (volume) volumeRead.push_back(volume->value());
    position += Vector3(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")) * Time::deltaTime();
    if (Input::GetButtonDown("Jump")) ++jumps;
    if (Input::GetButton("Fire1")) ++fireFrames;
    if (Input::GetButtonUp("Fire1")) ++fireReleases;
    if (Input::GetButton("Fire2")) ++aimFrames;
    look += Input::GetAxis("Mouse X") - 2 * Input::GetAxis("Mouse Y");
    if (Input::GetKeyDown(KeyCode::C)) ++transforms;
    if (Input::GetKey(KeyCode::E)) ++emoteFrames;
    if (Input::GetButton("Boost")) ++boostFrames;
  }
};

// The same scene in both runs: the walker, a button (reference rectangle 0,0 200x100), a
// volume slider (400,0 400x100, values 0 to 1) and a hold button for "Boost" (0,400 200x100).
Walker* BuildScene(Engine& engine) {
  Walker* walker = engine.world().CreateGameObject("Player")->AddComponent<Walker>();
  GameObject* canvas = engine.world().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = MakeUiRect(engine.world(), "Transform", canvas, {0, 0}, {200, 100});
  button->AddComponent<Image>();
  button->AddComponent<Button>()->onClick.AddListener([walker] { ++walker->clicks; });
  walker->volume = MakeUiRect(engine.world(), "Volume", canvas, {400, 0}, {400, 100})->AddComponent<Slider>();
  walker->volume->AddValueListener([walker](float v) { walker->volumeHeard.emplace_back(Time::frameCount(), v); });
  GameObject* boostObject = MakeUiRect(engine.world(), "Boost", canvas, {0, 400}, {200, 100});
  boostObject->AddComponent<Image>();
  auto* boost = boostObject->AddComponent<HoldButton>();
  boost->virtualButton = "Boost";
  boost->onPointerDown.AddListener([walker] { walker->boostDowns.push_back(Time::frameCount()); });
  boost->onPointerUp.AddListener([walker] { walker->boostUps.push_back(Time::frameCount()); });
  return walker;
}

// What the player does, by frame. The window is 320 x 180: (20, 170) is on the button, the
// slider spans x 100 to 200 at y 170 (x 120 is a fifth along), and (20, 65) is on the hold button.
std::vector<SDL_Event> EventsOfFrame(int frame) {
  switch (frame) {
    case 2: return {KeyEvent(SDL_SCANCODE_W, true)};
    case 5: return {KeyEvent(SDL_SCANCODE_SPACE, true)};
    case 6: return {KeyEvent(SDL_SCANCODE_SPACE, false)};
    case 8: return {MouseButtonEvent(SDL_BUTTON_LEFT, true, 250, 40), KeyEvent(SDL_SCANCODE_E, true)};
    case 12: return {KeyEvent(SDL_SCANCODE_W, false), KeyEvent(SDL_SCANCODE_D, true)};
    case 14: return {MouseButtonEvent(SDL_BUTTON_RIGHT, true, 250, 40), MouseButtonEvent(SDL_BUTTON_LEFT, false, 250, 40)};
    case 15: return {MotionEvent(200, 50, 7, -3)};
    case 16: return {MotionEvent(200, 50, -2, 1), MotionEvent(200, 50, 5, 0), KeyEvent(SDL_SCANCODE_E, false)};
    case 18: return {MouseButtonEvent(SDL_BUTTON_RIGHT, false, 250, 40), KeyEvent(SDL_SCANCODE_C, true), KeyEvent(SDL_SCANCODE_C, false)};
    case 20: return {KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false)};  // a tap inside one frame
    case 22: return {MouseButtonEvent(SDL_BUTTON_LEFT, true, 20, 170)};
    case 23: return {MouseButtonEvent(SDL_BUTTON_LEFT, false, 20, 170)};
    case 25: return {KeyEvent(SDL_SCANCODE_D, false), KeyEvent(SDL_SCANCODE_LSHIFT, true)};
    case 26: return {MouseButtonEvent(SDL_BUTTON_LEFT, true, 120, 170)};
    case 27: return {MotionEvent(150, 170)};
    case 28: return {MotionEvent(160, 170), MotionEvent(170, 170)};
    case 30: return {KeyEvent(SDL_SCANCODE_A, true), MotionEvent(250, 170)};  // A held to the end; the drag runs off the end
    case 31: return {MotionEvent(180, 170), MouseButtonEvent(SDL_BUTTON_LEFT, false, 180, 170)};
    case 32: return {MotionEvent(130, 170)};  // the button is up: no drag
    case 34: return {MouseButtonEvent(SDL_BUTTON_LEFT, true, 110, 170), MotionEvent(140, 170), MouseButtonEvent(SDL_BUTTON_LEFT, false, 140, 170)};
    case 35: return {MouseButtonEvent(SDL_BUTTON_LEFT, true, 20, 65)};
    case 37: return {MotionEvent(60, 100)};  // slides off the hold button, which stays held
    case 38: return {MouseButtonEvent(SDL_BUTTON_LEFT, false, 60, 100)};
    case 39: return {MouseButtonEvent(SDL_BUTTON_LEFT, true, 20, 65), MouseButtonEvent(SDL_BUTTON_LEFT, false, 20, 65)};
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
    recorder.OnSceneLoaded(engine.world().activeScene());  // learns "Boost", as when a scene loads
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
  EXPECT_EQ(recorded.boostFrames, 4) << "held on frames 35 to 37, tapped on 39";
  EXPECT_EQ(recorded.boostDowns, (std::vector<long>{35, 39}));
  EXPECT_EQ(recorded.boostUps, (std::vector<long>{38, 39}));
  // The hold button is written as its own hold and release, not again as a hold of "Boost".
  for (const char* line : {R"({"frame":35,"hold":"/Canvas/Boost"})", R"({"frame":38,"release":"/Canvas/Boost"})",
                           R"({"frame":39,"hold":"/Canvas/Boost"})", R"({"frame":39,"release":"/Canvas/Boost"})"})
    EXPECT_NE(scriptText.find(line), std::string::npos) << line << " in\n" << scriptText;
  EXPECT_EQ(scriptText.find("\"hold\":\"Boost\""), std::string::npos) << scriptText;
  EXPECT_NE(recorded.look, 0.0f);
  EXPECT_GT(recorded.position.z, 0.0f);
  // Two moves in a frame are two changes the game hears.
  const std::vector<std::pair<long, float>> dragged = {{26, 0.2f}, {27, 0.5f}, {28, 0.6f}, {28, 0.7f},
                                                       {30, 1.0f}, {31, 0.8f}, {34, 0.1f}, {34, 0.4f}};
  ASSERT_EQ(recorded.volumeHeard.size(), dragged.size()) << scriptText;
  for (std::size_t i = 0; i < dragged.size(); ++i) {
    EXPECT_EQ(recorded.volumeHeard[i].first, dragged[i].first);
    EXPECT_NEAR(recorded.volumeHeard[i].second, dragged[i].second, 1e-5f);
  }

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
  EXPECT_EQ(replayed->boostFrames, recorded.boostFrames);
  EXPECT_EQ(replayed->boostDowns, recorded.boostDowns);
  EXPECT_EQ(replayed->boostUps, recorded.boostUps);
  EXPECT_EQ(replayed->volumeHeard, recorded.volumeHeard) << scriptText;
  EXPECT_EQ(replayed->volumeRead, recorded.volumeRead);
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
  const ScratchDir scratch;
  const std::filesystem::path file = scratch.path() / "recorded" / "session.json";  // a folder Save makes
  std::string error;
  ASSERT_TRUE(recorder.Save(file, error)) << error;
  LoadErrors errors;
  EXPECT_TRUE(InputScript::LoadFile(file.string(), errors));
}

// Pointer events fed to the UI and told to the recorder, as the window's input does.
class RecordedPointer {
 public:
  RecordedPointer(UiSystem& ui, InputRecorder& recorder) : ui_(ui), observe_(recorder.PointerObserver()) {}
  void Down(Vector2 at, int id = 0) { ui_.PointerDown(id, at), observe_(PointerPhase::Down, id, at); }
  void Move(Vector2 at, int id = 0) { ui_.PointerMove(id, at), observe_(PointerPhase::Move, id, at); }
  void Up(Vector2 at, int id = 0) { ui_.PointerUp(id, at), observe_(PointerPhase::Up, id, at); }
  void Cancel() { ui_.CancelPointers(), observe_(PointerPhase::Cancel, 0, Vector2{0.0f}); }

 private:
  UiSystem& ui_;
  DesktopInput::PointerObserver observe_;
};

// A headless engine with the UI, and a volume slider (reference 0,0 400x100) and a locked gauge
// (0,200 400x100) on a canvas.
class SliderRecording : public testing::Test {
 protected:
  SliderRecording() {
    engine.AddSystem(ui);
    GameObject* canvas = engine.world().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    volume = MakeUiRect(engine.world(), "Volume", canvas, {0, 0}, {400, 100})->AddComponent<Slider>();
    gauge = MakeUiRect(engine.world(), "Gauge", canvas, {0, 200}, {400, 100})->AddComponent<Slider>();
    gauge->interactable = false;
  }
  ~SliderRecording() override { engine.RemoveSystem(ui); }

  Engine engine{EngineConfig{}};
  UiSystem ui;
  Slider* volume = nullptr;
  Slider* gauge = nullptr;
};

TEST_F(SliderRecording, WritesASlideForEachChangeTheDragMadeOnItsFrame) {
  InputRecorder recorder(&ui);
  engine.AddSystem(recorder);
  RecordedPointer pointer(ui, recorder);

  const auto frame = [&] { engine.Tick(0.02f); };
  pointer.Down({100, 50});  // 1: a quarter along
  frame();
  pointer.Move({100, 60});  // 2: it has not moved along the slider
  frame();
  volume->SetValue(0.6f);   // 3: the game's own change, while the player holds it still
  frame();
  pointer.Move({150, 50});  // 4: two moves, then let go
  pointer.Move({200, 50});
  pointer.Up({200, 50});
  frame();
  volume->SetValue(0.9f);   // 5: a pointer that is up drags nothing
  pointer.Move({300, 50});
  frame();
  pointer.Down({300, 50});  // 6: a tap is a drag of one frame
  pointer.Up({300, 50});
  frame();
  pointer.Down({50, 250});  // 7: a locked slider does not follow
  pointer.Move({350, 250});
  pointer.Up({350, 250});
  frame();
  pointer.Down({100, 50}, 2);  // 8: a finger, cancelled while still down (the window lost focus)
  frame();
  pointer.Cancel();
  frame();
  pointer.Down({300, 50}, 3);  // 10: a new finger presses; the cancelled one moves nothing
  pointer.Move({100, 50}, 2);
  frame();
  engine.RemoveSystem(recorder);

  EXPECT_EQ(recorder.ToJsonText(),
            "{\"events\": [\n"
            "  {\"frame\":1,\"slide\":\"/Canvas/Volume\",\"value\":0.25},\n"
            "  {\"frame\":4,\"slide\":\"/Canvas/Volume\",\"value\":0.375},\n"
            "  {\"frame\":4,\"slide\":\"/Canvas/Volume\",\"value\":0.5},\n"
            "  {\"frame\":6,\"slide\":\"/Canvas/Volume\",\"value\":0.75},\n"
            "  {\"frame\":8,\"slide\":\"/Canvas/Volume\",\"value\":0.25},\n"
            "  {\"frame\":10,\"slide\":\"/Canvas/Volume\",\"value\":0.75}\n"
            "]}\n");
  EXPECT_FLOAT_EQ(gauge->value(), 0);
}

TEST(HoldButtonRecording, SeveralFingersAreOneHoldAndALostFocusEndsIt) {
  Engine engine{EngineConfig{}};
  UiSystem ui;
  InputRecorder recorder(&ui);
  engine.AddSystem(ui);
  engine.AddSystem(recorder);
  GameObject* canvas = engine.world().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  MakeUiRect(engine.world(), "Fire", canvas, {0, 0}, {200, 200})->AddComponent<HoldButton>()->virtualButton = "Fire1";
  RecordedPointer pointer(ui, recorder);

  const auto frame = [&] { engine.Tick(0.02f); };
  pointer.Down({50, 50}, 1);  // 1: two fingers hold it
  pointer.Down({60, 60}, 4);
  frame();
  pointer.Down({150, 150}, 2);  // 2: a third joins, the second lifts
  pointer.Up({60, 60}, 4);
  frame();
  pointer.Up({50, 50}, 1);  // 3: the first lifts; the third still holds
  frame();
  pointer.Cancel();  // 4: the window lost focus
  frame();
  pointer.Down({100, 100}, 3);  // 5: a tap on the last frame recorded
  pointer.Up({100, 100}, 3);
  frame();
  engine.RemoveSystem(recorder);
  engine.RemoveSystem(ui);

  // Fire1 was held by the button alone, so the holds of its path say all of it.
  EXPECT_EQ(recorder.ToJsonText(),
            "{\"events\": [\n"
            "  {\"frame\":1,\"hold\":\"/Canvas/Fire\"},\n"
            "  {\"frame\":4,\"release\":\"/Canvas/Fire\"},\n"
            "  {\"frame\":5,\"hold\":\"/Canvas/Fire\"},\n"
            "  {\"frame\":5,\"release\":\"/Canvas/Fire\"}\n"
            "]}\n");
}

TEST_F(SliderRecording, ARecorderGoneMidDragLeavesTheSliderWorking) {
  {
    InputRecorder recorder(&ui);
    engine.AddSystem(recorder);
    RecordedPointer(ui, recorder).Down({100, 50});
    engine.Tick(0.02f);
    engine.RemoveSystem(recorder);
  }
  std::vector<float> heard;
  volume->AddValueListener([&](float v) { heard.push_back(v); });
  volume->SetValue(0.9f);  // would call into the recorder if it had left its listener behind
  EXPECT_EQ(heard, std::vector<float>{0.9f});
}

}  // namespace
