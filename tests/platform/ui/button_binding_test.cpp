// Buttons loaded from a scene file: bound calls with each kind of argument, clicks by path as
// an input script makes them, and bindings that cannot work reported when the file loads.

#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/script.h"
#include "ui_content_folder.h"
#include "ui_fixture.h"

namespace {

// Loads small scenes whose button has calls bound in JSON, presses the button and checks which
// recorder methods ran, in what order and with which arguments. Load builds the scene, makes it
// the active one and returns its recorder, which appends one line per call. A press comes by path
// through the engine, taking effect at the next Tick, or from a finger on the screen. Bindings
// that cannot work go to the folder directly, so that the load errors can be read.
class ClickRecorder : public Script {
 public:
  std::vector<std::string> calls;

  void Ping() { calls.push_back("Ping"); }
  void Ping(const std::string& who) { calls.push_back("Ping " + who); }
  void PlayLevel(int level) { calls.push_back("PlayLevel " + std::to_string(level)); }
  // std::to_string writes six decimals, so 0.25 is recorded as "0.250000".
  void SetVolume(float volume) { calls.push_back("SetVolume " + std::to_string(volume)); }
  void OpenPage(std::string url) { calls.push_back("OpenPage " + url); }
  void SetMuted(bool muted) { calls.push_back(muted ? "SetMuted on" : "SetMuted off"); }

  static void Describe(Fields<ClickRecorder>& f) {
    // The cast picks one of the two Ping overloads; a bare &ClickRecorder::Ping would be
    // ambiguous.
    f.Method("Ping", static_cast<void (ClickRecorder::*)()>(&ClickRecorder::Ping));
    f.Method("Ping", static_cast<void (ClickRecorder::*)(const std::string&)>(&ClickRecorder::Ping));
    f.Method("PlayLevel", &ClickRecorder::PlayLevel);
    f.Method("SetVolume", &ClickRecorder::SetVolume);
    f.Method("OpenPage", &ClickRecorder::OpenPage);
    f.Method("SetMuted", &ClickRecorder::SetMuted);
  }
};

// The recorder at /Recorder and a button at /Canvas/Play (100,100 to 300,180) whose onClick is `bindings`.
std::string SceneWithButton(const std::string& bindings) {
  // The bindings text goes in unescaped and has to be a complete JSON value. The order of objects
  // and components matters as well: the load-error test expects Canvas at index 1 and Button at
  // index 2.
  return R"({"objects": [
    {"name": "Recorder", "components": [{"type": "UiClickRecorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
        {"type": "Image"},
        {"type": "Button", "onClick": )" +
         bindings + R"(}]}]}]})";
}

class ButtonBindingTest : public UiTest {
 protected:
  // GoogleTest builds the fixture anew for each test, so the name is in the registry before Load
  // and is registered again with every test in the same run.
  ButtonBindingTest() { Registry::Global().Component<ClickRecorder>("UiClickRecorder"); }

  ClickRecorder& Load(const std::string& bindings) {
    LoadErrors errors;
    std::unique_ptr<Scene> scene = folder.BuildSceneText(SceneWithButton(bindings), errors);
    // An exception fails the test from a function that returns a value, where the ASSERT macros
    // cannot be used.
    if (!scene) throw std::runtime_error(errors.ToString());
    engine.world().ReplaceActiveScene(std::move(scene));
    return *GameObject::Find("/Recorder")->GetComponent<ClickRecorder>();
  }

  UiContentFolder folder;
};

// Only the first binding names the component; the others leave the method to be found among the
// target's components. Between them they cover no argument, int, float, string and bool.
const char* kEveryKind = R"([
  {"target": {"ref": "/Recorder", "component": "UiClickRecorder"}, "method": "Ping"},
  {"target": {"ref": "/Recorder"}, "method": "PlayLevel", "arg": 3},
  {"target": {"ref": "/Recorder"}, "method": "SetVolume", "arg": 0.25},
  {"target": {"ref": "/Recorder"}, "method": "OpenPage", "arg": "https://example.org/privacy"},
  {"target": {"ref": "/Recorder"}, "method": "SetMuted", "arg": true}])";

// One name with two argument kinds: each binding takes the one its argument fits, and an
// argument that fits neither is refused when the file loads.
TEST_F(ButtonBindingTest, AnOverloadedNameTakesTheMethodTheArgumentFits) {
  ClickRecorder& recorder = Load(R"([
    {"target": {"ref": "/Recorder"}, "method": "Ping"},
    {"target": {"ref": "/Recorder", "component": "UiClickRecorder"}, "method": "Ping", "arg": "menu"}])");
  engine.Click("/Canvas/Play");
  Tick();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"Ping", "Ping menu"}));

  // The number 3 is neither a missing argument nor a string, so it fits no Ping and no scene is
  // built.
  LoadErrors errors;
  EXPECT_FALSE(folder.BuildSceneText(SceneWithButton(R"([{"target": {"ref": "/Recorder"}, "method": "Ping", "arg": 3}])"),
                                     errors));
  EXPECT_NE(errors.ToString().find("Ping takes no argument, got 3"), std::string::npos) << errors.ToString();
}

TEST_F(ButtonBindingTest, ABoundCallOfEachKindRunsInFileOrderThenListeners) {
  ClickRecorder& recorder = Load(kEveryKind);
  GameObject::Find("/Canvas/Play")->GetComponent<Button>()->onClick.AddListener([&] { recorder.calls.push_back("listener"); });

  engine.Click("/Canvas/Play");
  EXPECT_TRUE(recorder.calls.empty()) << "clicks wait for the frame";
  Tick();
  const std::vector<std::string> once = {"Ping", "PlayLevel 3", "SetVolume 0.250000", "OpenPage https://example.org/privacy",
                                         "SetMuted on", "listener"};
  EXPECT_EQ(recorder.calls, once);

  // A finger on the same button makes the same calls.
  recorder.calls.clear();
  // The point lies inside the button's area. No Tick follows, so the calls must have been made by
  // the time Tap returns.
  Tap({150, 140});
  EXPECT_EQ(recorder.calls, once);
}

TEST_F(ButtonBindingTest, AClickByPathOnALockedButtonDoesNothingAndSaysWhy) {
  ClickRecorder& recorder = Load(kEveryKind);
  GameObject::Find("/Canvas/Play")->GetComponent<Button>()->interactable = false;
  LogCapture log;
  engine.Click("/Canvas/Play");
  // Without this tick the list would be empty anyway, since a click by path waits for the frame.
  Tick();
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(log.Contains("/Canvas/Play is not interactable"));
}

TEST_F(ButtonBindingTest, AClickOnAButtonWhoseTargetIsGoneSkipsThatCall) {
  ClickRecorder& recorder = Load(kEveryKind);
  // The recorder reference is dead after this, so the outcome is counted in a local variable
  // through a listener instead.
  engine.world().DestroyImmediate(recorder.gameObject());
  int listened = 0;
  GameObject::Find("/Canvas/Play")->GetComponent<Button>()->onClick.AddListener([&] { ++listened; });
  engine.Click("/Canvas/Play");
  Tick();
  EXPECT_EQ(listened, 1);
}

struct BadBinding {
  std::string name;
  std::string bindings;
  std::string message;  // part of the error
};

TEST_F(ButtonBindingTest, ABindingThatCannotWorkIsALoadErrorAtItsPlaceInTheFile) {
  const std::vector<BadBinding> cases = {
      {"missing method on a named component",
       R"([{"target": {"ref": "/Recorder", "component": "UiClickRecorder"}, "method": "Pong"}])",
       "UiClickRecorder has no method \"Pong\""},
      {"missing method on any component", R"([{"target": {"ref": "/Recorder"}, "method": "Pong"}])",
       "no component on /Recorder has a method \"Pong\""},
      {"string for an int", R"([{"target": {"ref": "/Recorder"}, "method": "PlayLevel", "arg": "three"}])",
       "PlayLevel takes an int"},
      {"fraction for an int", R"([{"target": {"ref": "/Recorder"}, "method": "PlayLevel", "arg": 2.5}])",
       "PlayLevel takes an int"},
      {"missing argument", R"([{"target": {"ref": "/Recorder"}, "method": "SetMuted"}])", "SetMuted takes a bool"},
      {"argument for none", R"([{"target": {"ref": "/Recorder"}, "method": "Ping", "arg": 1}])", "Ping takes no argument"},
      {"number for a string", R"([{"target": {"ref": "/Recorder"}, "method": "OpenPage", "arg": 7}])",
       "OpenPage takes a string"},
      {"no such object", R"([{"target": {"ref": "/Nobody"}, "method": "Ping"}])", "/Nobody"},
  };
  for (const BadBinding& c : cases) {
    SCOPED_TRACE(c.name);
    LoadErrors errors;
    std::unique_ptr<Scene> scene = folder.BuildSceneText(SceneWithButton(c.bindings), errors);
    EXPECT_EQ(scene, nullptr);
    // Stops here if there are no errors, because front() below needs at least one.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().file, "scenes/Test.json");
    // Calling rfind with position 0 tests for a prefix, so the pointer may go deeper than the
    // binding. The path leads through Canvas, its child Play and the third component, Button, to
    // the first onClick entry.
    EXPECT_EQ(errors.front().pointer.rfind("/objects/1/children/0/components/2/onClick/0", 0), 0u) << errors.ToString();
    EXPECT_NE(errors.ToString().find(c.message), std::string::npos) << errors.ToString();
  }
}

}  // namespace
