#pragma once
// Records a play session's input as an input script (see platform/input/input_script.h) that
// replays headless to the same result when the run used the same seed and frame times. Each
// frame it notes what the game saw: the axes' values (kept until they change), each button hold
// (one "press" for a single frame, else a "hold" lasting to the frame it ended), each key held
// (a "key", with "for" when held past one frame), the UI clicks the player made, a pointer held
// on a hold button (a "hold" of its path and a "release" on the frame the last pointer on it
// lifted; the virtual button it held is then not written again as a button hold), and the value
// of each slider the player drags: a "slide" for every change the drag made, on its frame (the
// game may read the value or hear it change on any frame, so the final value alone would replay
// a different session). Changes game code makes to a held slider are not the player's and are
// left out. Only these replay: what the game reads some other way (the pointer's position
// itself, a drag on a control that is not a slider) is not recorded.
//
//   InputRecorder recorder(&ui);
//   engine.AddSystem(recorder);   // and desktop.SetPointerObserver(recorder.PointerObserver())
//   ... play ...
//   recorder.Save("session.json", error);

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/ref.h"
#include "platform/input/input_script.h"
#include "platform/render/desktop_input.h"

class Slider;
class UiSystem;

class InputRecorder : public EngineSystem {
 public:
  /// `ui` answers which control a pointer lands on (nullptr: no clicks or slides are recorded).
  explicit InputRecorder(const UiSystem* ui);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// After every other system's step 1 (the UI has taken the frame's pointer events) and step 5
  /// (the frame's input is settled).
  int priority() const override { return 1000; }
  /// Learns the axes and buttons the scene's on-screen controls feed.
  void OnSceneLoaded(Scene& scene) override;
  /// Marks the end of the UI's pointer delivery; lets go of sliders no pointer holds.
  void BeginFrame() override;
  void AfterUpdate(float dt) override;

  /// What DesktopInput should call with its pointer events.
  DesktopInput::PointerObserver PointerObserver();

  /// The script so far, in frame order (holds still running end after the last recorded frame).
  InputScript script() const;
  /// The script as the JSON text input script files hold.
  std::string ToJsonText() const;
  /// Writes the script; false with a reason in `error`.
  bool Save(const std::filesystem::path& file, std::string& error) const;
  long recordedFrames() const { return lastFrame_; }

 private:
  struct OpenHold {
    long startFrame;
    double startTime;
    long lastFrame;
    double lastTime;
  };
  /// A slider some pointer went down on, listened to until every such pointer is up.
  struct DraggedSlider {
    Ref<Slider> slider;
    std::set<int> pointers;
    int listener = 0;
  };
  void ObservePointer(PointerPhase phase, int pointerId, Vector2 position);
  /// Starts or goes on listening to the slider a press at `position` goes to, if it is one.
  void FollowSliderPressed(int pointerId, Vector2 position);
  /// A dragged slider's value changed: the player's drag when the UI is delivering pointer events.
  void HeardSlide(const std::string& path, float value);
  /// The scene path of the clickable control a pointer at `position` lands on, or "".
  std::string ClickTargetAt(Vector2 position) const;
  /// Notes a pointer going down on a hold button, which starts its hold when it is the first.
  void FollowHoldButtonPressed(int pointerId, Vector2 position);
  /// The pointer lifted: the hold of the button it pressed ends when it was the last one on it.
  void EndHoldButtonPress(int pointerId);
  /// True when a hold button's press, recorded as a "hold" of its path, already replays this hold
  /// of its virtual button: from the same frame to the same end (`endFrame`, the frame the game
  /// saw it up; 0 when it is still held as the recording ends).
  bool HeldByRecordedControl(const std::string& button, const OpenHold& hold, long endFrame) const;
  /// Follows one button or key through this frame; a hold that ended goes to `ended`.
  template <class Target>
  static void Follow(std::map<Target, OpenHold>& holds, const Target& target, bool held, bool wentDown, long frame,
                     double now, std::vector<std::pair<Target, OpenHold>>& ended);
  /// Seconds from a hold's start to halfway between its last held frame and `endTime`; 0 for a
  /// hold of one frame.
  static double HoldSeconds(const OpenHold& hold, double endTime);
  static InputEvent ButtonEvent(const std::string& button, const OpenHold& hold, double endTime);
  static InputEvent KeyEvent(KeyCode key, const OpenHold& hold, double endTime);

  const UiSystem* ui_;
  std::set<std::string> axes_{"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
  std::set<std::string> buttons_{"Fire1", "Fire2", "Fire3", "Jump"};
  std::map<std::string, float> lastAxis_;
  std::map<std::string, OpenHold> holds_;
  std::map<KeyCode, OpenHold> keyHolds_;
  /// A hold button's press as recorded: its path and virtual button, and the frames of its hold
  /// and release (0 while still held).
  struct ControlHold {
    std::string path;
    std::string button;
    std::set<int> pointers;
    long startFrame = 0;
    long endFrame = 0;
  };
  std::map<int, std::string> pressedTargets_;  // pointer id -> control it went down on
  std::vector<std::pair<InputEvent::Kind, std::string>> pendingUi_;  // clicks, holds, releases of this frame
  std::vector<ControlHold> controlHolds_;                             // every hold button press so far
  std::vector<DraggedSlider> draggedSliders_;
  std::vector<InputEvent> events_;  // every event has a frame
  long lastFrame_ = 0;
  double lastTime_ = 0;
  long deliveredFrame_ = 0;  // the frame whose pointer events the UI has delivered
};
