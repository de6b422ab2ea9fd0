/*
 * Plays parsed input scripts frame by frame and checks which virtual buttons, keys and axes they
 * drive and which UI actions they hand back. The ScriptRun fixture turns JSON text into an
 * InputScript, gives it to an InputScriptPlayer and advances a frame counter and a clock together.
 * Start has to come before Step, because it creates the player that Step dereferences. The player
 * writes into input_, which the test reads after BeginFrame, while clicks, slides and UI holds
 * come back as the list returned by Apply.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input_script.h"

// GoogleTest finds PrintTo by argument-dependent lookup when it reports a failed comparison, so
// this has to stay outside the anonymous namespace below, where that lookup would miss it.
void PrintTo(const UiAction& action, std::ostream* os) {
  *os << UiActionName(action.kind) << " " << action.path;
  if (action.kind == UiAction::Kind::Slide) *os << " to " << action.value;
}

namespace {

UiAction ClickOn(std::string path) { return {.kind = UiAction::Kind::Click, .path = std::move(path)}; }
UiAction HoldOn(std::string path) { return {.kind = UiAction::Kind::Hold, .path = std::move(path)}; }
UiAction ReleaseOf(std::string path) { return {.kind = UiAction::Kind::Release, .path = std::move(path)}; }
UiAction SlideTo(std::string path, float value) {
  return {.kind = UiAction::Kind::Slide, .path = std::move(path), .value = value};
}

// A function that returns a value cannot use ASSERT_TRUE, so a parse failure is recorded with its
// errors and the test goes on with an empty script.
InputScript ScriptFrom(const std::string& text) {
  LoadErrors errors;
  std::optional<InputScript> script = InputScript::Parse(text, "test.json", errors);
  EXPECT_TRUE(script) << errors.ToString();
  return script ? std::move(*script) : InputScript{};
}

// Runs a script the way the engine does: each frame Apply, then BeginFrame, then the game reads.
// The clock sums float steps into a double, as the frame loop does, so it drifts a little.
class ScriptRun : public testing::Test {
 protected:
  // Resets the player, frame and clock but not input_, which is fresh only because GoogleTest
  // builds a new fixture for each test. A second Start in one test would inherit whatever is still
  // held.
  void Start(const std::string& text, float dt = 0.02f) {
    player_.emplace(ScriptFrom(text));
    dt_ = dt;
    frame_ = 0;
    clock_ = 0.0;
  }

  // Plays one frame and returns what it did to the UI.
  std::vector<UiAction> Step() {
    ++frame_;
    // Frame 1 plays at 0 s, so frame n plays at (n - 1) * dt_. At 0.02 s a frame, t = 0.1 falls on
    // frame 6.
    if (frame_ > 1) clock_ += dt_;
    // Apply has to run before BeginFrame, which turns what was just written into this frame's
    // edges. In the other order a press would show its down edge one frame late.
    std::vector<UiAction> ui = player_->Apply(frame_, clock_, input_);
    input_.BeginFrame();
    return ui;
  }

  // The frames (from 1) on which `read` is true, over `frames` frames.
  template <typename Read>
  std::vector<long> FramesWhere(int frames, Read read) {
    // Counts on from the current frame_, so frames already stepped are not replayed. The UI
    // actions that Step returns are dropped here.
    std::vector<long> seen;
    for (int i = 0; i < frames; ++i) {
      Step();
      if (read()) seen.push_back(frame_);
    }
    return seen;
  }

  VirtualInput input_;
  // Empty until a test fills it, since a player needs its script on construction.
  std::optional<InputScriptPlayer> player_;
  float dt_ = 0.02f;
  long frame_ = 0;
  double clock_ = 0.0;
};

// Both ends are included, so Range(26, 100) has 75 frames.
std::vector<long> Range(long first, long last) {
  std::vector<long> frames;
  for (long f = first; f <= last; ++f) frames.push_back(f);
  return frames;
}

// No event releases the button: the player lets go on the frame after the press, which is why the
// up edge shows on frame 4.
TEST_F(ScriptRun, PressLastsOneFrame) {
  Start(R"({"events": [{"frame": 3, "press": "Fire2"}]})");
  std::vector<long> held, down, up;
  for (int i = 0; i < 6; ++i) {
    Step();
    if (input_.GetButton("Fire2")) held.push_back(frame_);
    if (input_.GetButtonDown("Fire2")) down.push_back(frame_);
    if (input_.GetButtonUp("Fire2")) up.push_back(frame_);
  }
  EXPECT_EQ(held, std::vector<long>{3});
  EXPECT_EQ(down, std::vector<long>{3});
  EXPECT_EQ(up, std::vector<long>{4});
}

// The first press is let go on the same frame the second one starts, so the button reads held on
// both frames. Only a fresh down edge on frame 3 tells the two presses apart.
TEST_F(ScriptRun, PressesOnBackToBackFramesAreTwoPresses) {
  Start(R"({"events": [{"frame": 2, "press": "Jump"}, {"frame": 3, "press": "Jump"}]})");
  EXPECT_EQ(FramesWhere(6, [&] { return input_.GetButtonDown("Jump"); }), (std::vector<long>{2, 3}));
}

TEST_F(ScriptRun, HoldLastsItsSecondsAtAFixedStep) {
  // At 0.02 s a frame, t = 0.5 is frame 26 and 1.5 s of holding is 75 frames.
  Start(R"({"events": [{"t": 0.5, "hold": "Fire1", "for": 1.5}]})", 0.02f);
  std::vector<long> down;
  // The lambda also notes down edges, so a single playback gives both lists.
  const std::vector<long> held = FramesWhere(150, [&] {
    if (input_.GetButtonDown("Fire1")) down.push_back(frame_);
    return input_.GetButton("Fire1");
  });
  EXPECT_EQ(held, Range(26, 100));
  EXPECT_EQ(down, std::vector<long>{26});
}

// The hold starts at 0.02 s and ends at 0.021 s, long before frame 3 at 0.04 s, yet the game must
// get one frame in which to see it.
TEST_F(ScriptRun, HoldShorterThanAFrameStillHoldsOneFrame) {
  Start(R"({"events": [{"frame": 2, "hold": "Fire3", "for": 0.001}]})", 0.02f);
  EXPECT_EQ(FramesWhere(5, [&] { return input_.GetButton("Fire3"); }), std::vector<long>{2});
}

// The press on its own would let go on frame 4. The hold runs from 0 s to 1 s, which is frame 51,
// so the button has to stay down through frame 50.
TEST_F(ScriptRun, APressDuringAHoldDoesNotCutTheHoldShort) {
  Start(R"({"events": [{"t": 0, "hold": "Fire1", "for": 1}, {"frame": 3, "press": "Fire1"}]})", 0.02f);
  EXPECT_EQ(FramesWhere(60, [&] { return input_.GetButton("Fire1"); }), Range(1, 50));
}

TEST_F(ScriptRun, TimeSummedInStepsThatFallsAHairShortStillFires) {
  // 0.02f is a little under 0.02, so fifty steps reach 0.99999998: t = 1 must fire on frame 51.
  Start(R"({"events": [{"t": 1, "press": "Fire1"}]})", 0.02f);
  // Comparing the clock with t exactly would miss frame 51 and fire on frame 52.
  EXPECT_EQ(FramesWhere(60, [&] { return input_.GetButtonDown("Fire1"); }), std::vector<long>{51});
}

TEST_F(ScriptRun, AxesKeepTheirValueUntilSetAgain) {
  Start(R"({"events": [{"t": 0.1, "axis": {"Vertical": 1, "Horizontal": -0.5}},
                       {"frame": 10, "axis": {"Vertical": 0}}]})",
        0.02f);
  std::vector<float> vertical, horizontal;
  for (int i = 0; i < 12; ++i) {
    Step();
    vertical.push_back(input_.GetAxis("Vertical"));
    horizontal.push_back(input_.GetAxis("Horizontal"));
  }
  // Index 0 is frame 1, so the 0.1 s event shows from index 5 and the frame-10 event from index 9.
  // That second event names only Vertical, so Horizontal keeps its -0.5.
  EXPECT_EQ(vertical, (std::vector<float>{0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(horizontal, (std::vector<float>{0, 0, 0, 0, 0, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f}));
}

TEST_F(ScriptRun, EventsDueTogetherFireInFileOrder) {
  // The frame-1 event comes later in the file, so its value wins over the t = 0 one.
  Start(R"({"events": [{"t": 0, "axis": {"Vertical": 1}}, {"frame": 1, "axis": {"Vertical": -0.5}}]})");
  Step();
  EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), -0.5f);
}

TEST_F(ScriptRun, EventsSkippedOverByALongFrameAllFire) {
  // Step moves one frame at a time, so this test calls Apply itself to jump from frame 1 to frame
  // 20. By then /A is due by frame and /B by time, while /C has to wait for frame 40.
  player_.emplace(ScriptFrom(R"({"events": [{"frame": 3, "click": "/A"}, {"t": 0.5, "click": "/B"},
                                            {"frame": 40, "click": "/C"}]})"));
  EXPECT_TRUE(player_->Apply(1, 0.0, input_).empty());
  EXPECT_EQ(player_->Apply(20, 0.9, input_), (std::vector<UiAction>{ClickOn("/A"), ClickOn("/B")}));
  EXPECT_TRUE(player_->Apply(21, 0.92, input_).empty());
}

TEST_F(ScriptRun, ClicksAreReturnedOnceOnTheirFrame) {
  Start(R"({"events": [{"frame": 2, "click": "/Canvas/Ok"}, {"frame": 2, "click": "/Canvas/Next"},
                       {"t": 0.06, "click": "/Canvas/Retry"}]})",
        0.02f);
  std::vector<std::vector<UiAction>> clicks;
  for (int i = 0; i < 5; ++i) clicks.push_back(Step());
  const std::vector<std::vector<UiAction>> expected = {
      {}, {ClickOn("/Canvas/Ok"), ClickOn("/Canvas/Next")}, {}, {ClickOn("/Canvas/Retry")}, {}};
  EXPECT_EQ(clicks, expected);
}

// Two slides of the same path on one frame are both returned, with the click between them. Merging
// them or sorting by kind would change what the UI sees.
TEST_F(ScriptRun, SlidesComeOnceOnTheirFrameInFileOrderWithClicks) {
  Start(R"({"events": [{"frame": 2, "slide": "/Canvas/Volume", "value": 0.4},
                       {"frame": 2, "click": "/Canvas/Apply"},
                       {"frame": 2, "slide": "/Canvas/Volume", "value": 0.75},
                       {"t": 0.06, "slide": "/Canvas/Sensitivity", "value": -3}]})",
        0.02f);
  std::vector<std::vector<UiAction>> ui;
  for (int i = 0; i < 5; ++i) ui.push_back(Step());
  const std::vector<std::vector<UiAction>> expected = {
      {},
      {SlideTo("/Canvas/Volume", 0.4f), ClickOn("/Canvas/Apply"), SlideTo("/Canvas/Volume", 0.75f)},
      {},
      {SlideTo("/Canvas/Sensitivity", -3.0f)},
      {}};
  EXPECT_EQ(ui, expected);
  EXPECT_TRUE(player_->finished()) << "a slide holds nothing down";
}

TEST_F(ScriptRun, AUiHoldLastsToItsReleaseOrForItsSeconds) {
  // /Fire is released by the script; /Jump after its 0.05 s (frame 5 at 0.02 s a frame), before
  // that frame's new hold of it; /Aim's explicit release comes before its time is up.
  Start(R"({"events": [{"frame": 2, "hold": "/HUD/Fire"}, {"frame": 4, "release": "/HUD/Fire"},
                       {"frame": 2, "hold": "/HUD/Jump", "for": 0.05}, {"frame": 5, "hold": "/HUD/Jump"},
                       {"frame": 6, "hold": "/HUD/Aim", "for": 1}, {"frame": 7, "release": "/HUD/Aim"}]})",
        0.02f);
  std::vector<std::vector<UiAction>> ui;
  for (int i = 0; i < 8; ++i) ui.push_back(Step());
  // Jump's first hold runs from 0.02 s to 0.07 s, so it is over by frame 5 at 0.08 s. Its release
  // has to precede the new hold, or the new hold would be ended at once.
  const std::vector<std::vector<UiAction>> expected = {
      {},
      {HoldOn("/HUD/Fire"), HoldOn("/HUD/Jump")},
      {},
      {ReleaseOf("/HUD/Fire")},
      {ReleaseOf("/HUD/Jump"), HoldOn("/HUD/Jump")},
      {HoldOn("/HUD/Aim")},
      {ReleaseOf("/HUD/Aim")},
      {}};
  EXPECT_EQ(ui, expected);
  EXPECT_TRUE(player_->finished()) << "the early release leaves no timed release behind";
  // Aim's timed release would have come at 1.1 s, around frame 56. These steps cover frames 9 to
  // 68, so a leftover release would show up here.
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(Step().empty()) << "frame " << frame_;
  EXPECT_FALSE(input_.GetButton("/HUD/Fire")) << "a UI hold goes to the UI, not to a virtual button";
}

TEST_F(ScriptRun, KeyPressLastsOneFrame) {
  Start(R"({"events": [{"frame": 2, "key": "Escape"}]})");
  std::vector<long> held, back, up;
  for (int i = 0; i < 4; ++i) {
    Step();
    if (input_.GetKey(KeyCode::Escape)) held.push_back(frame_);
    if (input_.BackPressed()) back.push_back(frame_);
    if (input_.GetKeyUp(KeyCode::Escape)) up.push_back(frame_);
  }
  EXPECT_EQ(held, std::vector<long>{2});
  EXPECT_EQ(back, std::vector<long>{2});
  EXPECT_EQ(up, std::vector<long>{3});
}

TEST_F(ScriptRun, AKeyWithForIsHeldThatLong) {
  Start(R"({"events": [{"frame": 2, "key": "W", "for": 0.05}]})", 0.02f);
  std::vector<long> held, down, up;
  for (int i = 0; i < 6; ++i) {
    Step();
    if (input_.GetKey(KeyCode::W)) held.push_back(frame_);
    if (input_.GetKeyDown(KeyCode::W)) down.push_back(frame_);
    if (input_.GetKeyUp(KeyCode::W)) up.push_back(frame_);
  }
  // The hold ends at 0.07 s, between frame 4 at 0.06 s and frame 5 at 0.08 s.
  EXPECT_EQ(held, (std::vector<long>{2, 3, 4})) << "0.05 s from frame 2 at 0.02 s a frame";
  EXPECT_EQ(down, std::vector<long>{2});
  EXPECT_EQ(up, std::vector<long>{5});
}

TEST_F(ScriptRun, PlaysAsTheScriptSourceOnly) {
  Start(R"({"events": [{"frame": 2, "press": "Fire1"}]})");
  // The desktop holds Fire1 from before frame 1, so the script's press on frame 2 and its release
  // on frame 3 must both leave the held state unchanged.
  input_.SetButton(InputSource::Desktop, "Fire1", true);
  EXPECT_EQ(FramesWhere(5, [&] { return input_.GetButton("Fire1"); }), Range(1, 5))
      << "the script letting go must not release the player's own hold";
  input_.ReleaseAll(InputSource::Script);
  input_.BeginFrame();
  EXPECT_TRUE(input_.GetButton("Fire1"));
}

TEST_F(ScriptRun, FinishedOnceEverythingFiredAndNothingIsHeld) {
  // The last event fires on frame 3, but the hold is still running, so having no events left is
  // not enough to be finished.
  Start(R"({"events": [{"frame": 1, "hold": "Fire1", "for": 0.1}, {"frame": 3, "press": "Jump"}]})", 0.02f);
  std::vector<long> unfinished;
  for (int i = 0; i < 10; ++i) {
    Step();
    if (!player_->finished()) unfinished.push_back(frame_);
  }
  // The hold started at 0 s and ends on the frame at 0.1 s, frame 6.
  EXPECT_EQ(unfinished, Range(1, 5));
}

TEST_F(ScriptRun, FinishedWaitsForTheLastPressToLetGo) {
  Start(R"({"events": [{"frame": 2, "press": "Jump"}]})");
  Step();
  EXPECT_FALSE(player_->finished());
  Step();
  EXPECT_FALSE(player_->finished()) << "the press is still down";
  Step();
  EXPECT_TRUE(player_->finished());
}

// With no events and nothing held there is nothing to wait for, so finished() is true even before
// the first Apply.
TEST(InputScriptPlayer, AnEmptyScriptIsFinishedAtOnce) {
  InputScriptPlayer player(InputScript{});
  EXPECT_TRUE(player.finished());
  VirtualInput input;
  EXPECT_TRUE(player.Apply(1, 0.0, input).empty());
  EXPECT_TRUE(player.finished());
}

}  // namespace
