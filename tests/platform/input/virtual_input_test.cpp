/*
 * Checks what a game reads from VirtualInput after several sources have written to it. Held
 * buttons, keys and axis values are kept per source and combined when read, while press and
 * release edges and pointer deltas gather between frames until BeginFrame shows them for one
 * frame. The usual pattern is therefore to write, call BeginFrame, then read, and tables of cases
 * run through it for edges. The KeyCodeNames tests at the end cover the mapping between keys and
 * their names, which needs no input state.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/input/virtual_input.h"

namespace {

// --- button edges ---

struct ButtonOp {
  InputSource source;
  // False is a release, which is also allowed from a source that holds nothing.
  bool held;
};

// One frame: what the sources do before BeginFrame, then what the game must read.
// `expect` is three letters for GetButton, GetButtonDown, GetButtonUp: "HD-" is held and down.
struct FrameStep {
  // Applied in order, so a press and a release in one list make a tap shorter than a frame. An
  // empty list is a frame in which no source changes anything.
  std::vector<ButtonOp> before;
  const char* expect;
};

struct EdgeCase {
  // Becomes part of the GoogleTest test name, so it must be unique in its table and hold only
  // letters, digits or underscores.
  const char* name;
  std::vector<FrameStep> frames;
};

constexpr InputSource kDesk = InputSource::Desktop;
constexpr InputSource kPad = InputSource::OnScreen;

// Putting all three reads in one string makes an unexpected edge fail the comparison just as a
// missing one does.
std::string ReadButton(const VirtualInput& input, std::string_view button) {
  std::string seen;
  seen += input.GetButton(button) ? 'H' : '-';
  seen += input.GetButtonDown(button) ? 'D' : '-';
  seen += input.GetButtonUp(button) ? 'U' : '-';
  return seen;
}

// Uses the same letters as ReadButton, so one table of cases can serve both buttons and keys.
std::string ReadKey(const VirtualInput& input, KeyCode key) {
  std::string seen;
  seen += input.GetKey(key) ? 'H' : '-';
  seen += input.GetKeyDown(key) ? 'D' : '-';
  seen += input.GetKeyUp(key) ? 'U' : '-';
  return seen;
}

// A tap from rest that is over before BeginFrame still reads "HD-", and its up edge is put off to
// the next frame so the game sees both. When the button was already held, letting go, pressing and
// letting go again reads "-DU" at once: both edges happened and it ended up released. Releasing
// and pressing again reads "HDU", because it ended held.
const std::vector<EdgeCase> kEdgeCases = {
    {"PressHoldRelease",
     {{{{kDesk, true}}, "HD-"}, {{}, "H--"}, {{}, "H--"}, {{{kDesk, false}}, "--U"}, {{}, "---"}}},
    {"TapBetweenTwoFramesShowsForOneFrameThenGoesUp",
     {{{{kDesk, true}, {kDesk, false}}, "HD-"}, {{}, "--U"}, {{}, "---"}}},
    {"TwoTapsInOneFrameCountOnce",
     {{{{kDesk, true}, {kDesk, false}, {kDesk, true}, {kDesk, false}}, "HD-"}, {{}, "--U"}, {{}, "---"}}},
    {"TwoSourcesHoldUntilTheLastLetsGo",
     {{{{kDesk, true}}, "HD-"},
      {{{kPad, true}}, "H--"},
      {{{kDesk, false}}, "H--"},
      {{{kPad, false}}, "--U"},
      {{}, "---"}}},
    {"BothSourcesPressingInOneFrameIsOnePress", {{{{kDesk, true}, {kPad, true}}, "HD-"}, {{}, "H--"}}},
    {"ReleasedAndPressedAgainIsANewPress", {{{{kDesk, true}}, "HD-"}, {{{kDesk, false}, {kDesk, true}}, "HDU"}, {{}, "H--"}}},
    {"TapWhileHeldIsStillSeen", {{{{kDesk, true}}, "HD-"}, {{{kDesk, false}, {kDesk, true}, {kDesk, false}}, "-DU"}, {{}, "---"}}},
    {"TapThenHoldEndsTheTap", {{{{kDesk, true}, {kDesk, false}}, "HD-"}, {{{kDesk, true}}, "HDU"}, {{}, "H--"}}},
    {"ReleasingWhatNobodyHoldsDoesNothing", {{{{kDesk, false}}, "---"}, {{{kPad, true}, {kDesk, false}}, "HD-"}}},
};

class ButtonEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(ButtonEdges, FollowTheFrames) {
  // One VirtualInput lives through the whole case, since each frame's edges depend on the state
  // the previous frame left.
  VirtualInput input;
  int frame = 1;
  for (const FrameStep& step : GetParam().frames) {
    for (const ButtonOp& op : step.before) input.SetButton(op.source, "Fire1", op.held);
    input.BeginFrame();
    EXPECT_EQ(ReadButton(input, "Fire1"), step.expect) << "frame " << frame;
    ++frame;
  }
}

// Runs the same table through SetKey and GetKey, so keys cannot drift away from the button rules.
TEST_P(ButtonEdges, AreTheSameForKeys) {
  VirtualInput input;
  int frame = 1;
  for (const FrameStep& step : GetParam().frames) {
    for (const ButtonOp& op : step.before) input.SetKey(op.source, KeyCode::Space, op.held);
    input.BeginFrame();
    EXPECT_EQ(ReadKey(input, KeyCode::Space), step.expect) << "frame " << frame;
    ++frame;
  }
}

// The lambda names each test after its case; without it GoogleTest would number them.
INSTANTIATE_TEST_SUITE_P(VirtualInput, ButtonEdges, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(VirtualInputButtons, HeldIsLiveButEdgesWaitForTheNextFrame) {
  VirtualInput input;
  // Starts a frame first, so the press below arrives in the middle of it.
  input.BeginFrame();
  input.SetButton(InputSource::OnScreen, "Jump", true);
  EXPECT_TRUE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetButtonDown("Jump")) << "reading an edge must not consume it";
}

// Names match exactly, including case, and pressing key F touches no button. Asking for a name
// that was never set must read as rest, not fail.
TEST(VirtualInputButtons, NamesAreSeparateAndUnknownOnesReadAtRest) {
  VirtualInput input;
  input.SetButton(InputSource::Desktop, "Fire1", true);
  input.SetKey(InputSource::Desktop, KeyCode::F, true);
  input.BeginFrame();
  EXPECT_EQ(ReadButton(input, "Fire1"), "HD-");
  EXPECT_EQ(ReadButton(input, "Fire2"), "---");
  EXPECT_EQ(ReadButton(input, "fire1"), "---");
  EXPECT_EQ(ReadKey(input, KeyCode::F), "HD-");
  EXPECT_EQ(ReadKey(input, KeyCode::G), "---");
}

TEST(VirtualInputButtons, BackPressedIsEscapeGoingDown) {
  VirtualInput input;
  input.SetKey(InputSource::Desktop, KeyCode::Escape, true);
  input.BeginFrame();
  EXPECT_TRUE(input.BackPressed());
  // Escape is still down here, but its down edge has passed, so holding it goes back only once.
  input.BeginFrame();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
}

// None and Count are values of the enum but not keys, so writing them must have no effect and
// reading them must give false.
TEST(VirtualInputButtons, NoneAndOutOfRangeKeysAreIgnored) {
  VirtualInput input;
  input.SetKey(InputSource::Desktop, KeyCode::None, true);
  input.SetKey(InputSource::Desktop, KeyCode::Count, true);
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(KeyCode::None));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Count));
}

// --- axes ---

struct AxisSetting {
  InputSource source;
  float value;
};

struct AxisCase {
  const char* name;
  const char* axis;
  // Applied in order. The same source may appear twice, in which case its later value replaces the
  // earlier one instead of adding to it.
  std::vector<AxisSetting> settings;
  float expected;
};

class AxisSums : public testing::TestWithParam<AxisCase> {};

// The first read comes before any BeginFrame: a value given to SetAxis shows at once, unlike a
// button edge or a pointer delta.
TEST_P(AxisSums, AddAcrossSources) {
  VirtualInput input;
  for (const AxisSetting& s : GetParam().settings) input.SetAxis(s.source, GetParam().axis, s.value);
  EXPECT_FLOAT_EQ(input.GetAxis(GetParam().axis), GetParam().expected);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis(GetParam().axis), GetParam().expected) << "held values outlast the frame";
}

// The sum is what gets clamped: 0.7 + 0.6 = 1.3 reads as 1, and -0.8 - 0.5 = -1.3 reads as -1.
// Mouse X keeps its full 3 + 4.5 = 7.5, since a pointer can move any distance in a frame. A NaN
// counts as zero for its own source only, so the other source's 0.5 still comes through.
INSTANTIATE_TEST_SUITE_P(
    VirtualInput, AxisSums,
    testing::ValuesIn(std::vector<AxisCase>{
        {"OneSource", "Horizontal", {{kDesk, 0.4f}}, 0.4f},
        {"TwoSourcesAdd", "Vertical", {{kDesk, 0.5f}, {InputSource::Gamepad, -0.25f}}, 0.25f},
        {"ClampedAbove", "Vertical", {{kDesk, 0.7f}, {kPad, 0.6f}}, 1.0f},
        {"ClampedBelow", "Horizontal", {{kDesk, -0.8f}, {InputSource::Gamepad, -0.5f}}, -1.0f},
        {"ASourceSettingAgainReplacesItsValue", "Horizontal", {{kDesk, 0.9f}, {kDesk, -0.3f}}, -0.3f},
        {"AnyNameWorks", "Throttle", {{InputSource::Script, 2.0f}}, 1.0f},
        {"PointerAxesAreNotClamped", "Mouse X", {{kDesk, 3.0f}, {kPad, 4.5f}}, 7.5f},
        {"NotANumberReadsAsZero", "Vertical", {{kDesk, std::numeric_limits<float>::quiet_NaN()}, {kPad, 0.5f}}, 0.5f},
    }),
    [](const testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

TEST(VirtualInputAxes, UnknownAxisReadsZero) {
  VirtualInput input;
  input.SetAxis(InputSource::Desktop, "Horizontal", 1);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis(""), 0.0f);
}

struct MoveCase {
  const char* name;
  std::vector<std::pair<const char*, float>> desk;  // Desktop axis values
  std::vector<std::pair<const char*, float>> pad;   // OnScreen axis values
  Vector2 expected;
};

class MoveVectors : public testing::TestWithParam<MoveCase> {};

// The desktop values and the on-screen values go in as separate sources, so they add per axis
// before the vector is formed.
TEST_P(MoveVectors, AreTheTwoAxesCappedAtLengthOne) {
  VirtualInput input;
  for (const auto& [axis, value] : GetParam().desk) input.SetAxis(kDesk, axis, value);
  for (const auto& [axis, value] : GetParam().pad) input.SetAxis(InputSource::OnScreen, axis, value);
  const Vector2 move = input.GetAxisVector("Horizontal", "Vertical");
  EXPECT_NEAR(move.x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(move.y, GetParam().expected.y, 1e-5f);
}

// Each axis is clamped before the length is capped. With stick and keys together, Horizontal is 1
// + 0.5 = 1.5, clamped to 1, and Vertical is 0.75; the length is 1.25, so the result is (0.8,
// 0.6). Capping the raw sums would give about (0.89, 0.45). A push of (0.3, -0.4) is only 0.5 long
// and is not stretched to 1.
INSTANTIATE_TEST_SUITE_P(
    VirtualInput, MoveVectors,
    testing::ValuesIn(std::vector<MoveCase>{
        // W and D together read (1, 1) per axis, but move no faster than the stick's diagonal.
        {"KeyboardDiagonalIsOneLong", {{"Horizontal", 1}, {"Vertical", 1}}, {}, {0.70710678f, 0.70710678f}},
        {"KeyboardBackLeft", {{"Horizontal", -1}, {"Vertical", -1}}, {}, {-0.70710678f, -0.70710678f}},
        {"AShortPushIsKept", {}, {{"Horizontal", 0.3f}, {"Vertical", -0.4f}}, {0.3f, -0.4f}},
        {"AStraightPushIsKept", {{"Vertical", 1}}, {}, {0, 1}},
        {"StickAndKeysTogetherStayWithinOne", {{"Horizontal", 1}}, {{"Horizontal", 0.5f}, {"Vertical", 0.75f}}, {0.8f, 0.6f}},
        {"AtRest", {}, {}, {0, 0}},
    }),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(VirtualInputLook, TheSensitivityIsASettingThatOutlastsAReset) {
  VirtualInput input;
  EXPECT_EQ(input.lookSensitivity(), 1.0f);
  input.SetLookSensitivity(2.5f);
  input.Reset();
  EXPECT_EQ(input.lookSensitivity(), 2.5f);
  // A bad value falls back to the default of 1 instead of keeping the 2.5 set before. NaN needs
  // its own care, because a plain "less than or equal to zero" test is false for it.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    input.SetLookSensitivity(bad);
    EXPECT_EQ(input.lookSensitivity(), 1.0f) << bad;
  }
}

// Deltas from all sources add up until BeginFrame: 3 + 4 - 2 = 5. The delta of 1 added after that
// waits for the next frame, and a frame with no new delta reads 0.
TEST(VirtualInputAxes, PointerDeltasShowForExactlyTheNextFrame) {
  VirtualInput input;
  input.AddAxisDelta(InputSource::Desktop, "Mouse X", 3);
  input.AddAxisDelta(InputSource::Desktop, "Mouse X", 4);
  input.AddAxisDelta(InputSource::OnScreen, "Mouse X", -2);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "deltas wait for the frame they belong to";

  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
  input.AddAxisDelta(InputSource::Desktop, "Mouse X", 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f) << "a delta arriving mid-frame belongs to the next one";

  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

// The held 2.5 stays while the delta of 1 counts for a single frame, so the axis reads 3.5 and
// then 2.5 again.
TEST(VirtualInputAxes, PointerDeltaAddsToAHeldPointerValue) {
  VirtualInput input;
  input.SetAxis(InputSource::Gamepad, "Mouse Y", 2.5f);
  input.AddAxisDelta(InputSource::Desktop, "Mouse Y", 1.0f);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 3.5f);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 2.5f);
}

// --- releasing and resetting ---

TEST(VirtualInputRelease, ReleaseAllDropsOnlyThatSource) {
  VirtualInput input;
  input.SetButton(InputSource::Desktop, "Fire1", true);
  input.SetButton(InputSource::OnScreen, "Fire1", true);
  input.SetButton(InputSource::Desktop, "Jump", true);
  input.SetKey(InputSource::Desktop, KeyCode::LeftShift, true);
  input.SetAxis(InputSource::Desktop, "Horizontal", 1);
  input.SetAxis(InputSource::OnScreen, "Vertical", 0.5f);
  input.AddAxisDelta(InputSource::Desktop, "Mouse X", 9);
  input.BeginFrame();

  // Called in the middle of a frame: axis values drop at once, while the up edges of buttons and
  // keys wait for the next BeginFrame.
  input.ReleaseAll(InputSource::Desktop);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the delta shown this frame came from the released source";
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);

  input.BeginFrame();
  EXPECT_EQ(ReadButton(input, "Fire1"), "H--") << "the on-screen control still holds it";
  EXPECT_EQ(ReadButton(input, "Jump"), "--U");
  EXPECT_EQ(ReadKey(input, KeyCode::LeftShift), "--U");

  // Desktop let go earlier, so the on-screen control was the last holder of Fire1 and its release
  // now gives the up edge.
  input.ReleaseAll(InputSource::OnScreen);
  input.BeginFrame();
  EXPECT_EQ(ReadButton(input, "Fire1"), "--U");
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST(VirtualInputRelease, ResetBringsEverythingToRest) {
  VirtualInput input;
  input.SetButton(InputSource::Desktop, "Fire1", true);
  input.SetKey(InputSource::Desktop, KeyCode::W, true);
  input.SetAxis(InputSource::Gamepad, "Vertical", 1);
  input.AddAxisDelta(InputSource::Desktop, "Mouse X", 4);
  input.SetLockState(CursorLockMode::Locked);
  input.SetCursorVisible(false);
  input.SetMousePosition({640, 360});
  input.BeginFrame();
  input.SetButton(InputSource::Desktop, "Jump", true);  // pending press, must not survive either

  // Unlike ReleaseAll, Reset leaves no up edges behind: the next frame reads "---" and not "--U",
  // so the game does not see a release that nobody made.
  input.Reset();
  input.BeginFrame();
  EXPECT_EQ(ReadButton(input, "Fire1"), "---");
  EXPECT_EQ(ReadButton(input, "Jump"), "---");
  EXPECT_EQ(ReadKey(input, KeyCode::W), "---");
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input.lockState(), CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());
  EXPECT_EQ(input.mousePosition(), Vector2(0.0f));
}

// --- key names ---

TEST(KeyCodeNames, EveryKeyRoundTripsUnderAUniqueName) {
  // The set holds views, not copies, so it relies on the text behind KeyCodeName staying alive
  // through the loop.
  std::set<std::string_view> seen;
  // Walks the enum by number up to Count, so a new key that has no name, or shares one, fails here
  // without a table to update.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const auto key = static_cast<KeyCode>(i);
    const std::string_view name = KeyCodeName(key);
    EXPECT_FALSE(name.empty()) << "key " << i;
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
    EXPECT_EQ(KeyCodeFromName(name), key) << name;
  }
}

// The round trip above would still pass if two names were swapped in both directions, so this
// table ties some names directly to their keys.
TEST(KeyCodeNames, NamesAreTheEnumMembers) {
  const std::vector<std::pair<std::string_view, KeyCode>> table = {
      {"A", KeyCode::A},           {"Z", KeyCode::Z},           {"Alpha0", KeyCode::Alpha0},
      {"Alpha1", KeyCode::Alpha1}, {"Space", KeyCode::Space},   {"Escape", KeyCode::Escape},
      {"Return", KeyCode::Return}, {"LeftShift", KeyCode::LeftShift}, {"RightAlt", KeyCode::RightAlt},
      {"UpArrow", KeyCode::UpArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"F1", KeyCode::F1},
      {"F12", KeyCode::F12},
  };
  for (const auto& [name, key] : table) {
    EXPECT_EQ(KeyCodeFromName(name), key) << name;
    EXPECT_EQ(KeyCodeName(key), name);
  }
}

TEST(KeyCodeNames, UnknownNamesAreNone) {
  // Matching is exact: case, stray spaces and short forms all fail. Count is in the enum but is
  // not a key, so its name is unknown too.
  for (std::string_view name : {"", "a", "space", "Esc", "F13", "Alpha10", "Count", " A"}) {
    EXPECT_EQ(KeyCodeFromName(name), KeyCode::None) << '"' << name << '"';
  }
  EXPECT_EQ(KeyCodeName(KeyCode::Count), "");
}

}  // namespace
