/*
 * Checks how a JSON timeline of input events becomes an InputScript, and what is reported when it
 * cannot. InputScript::Parse works on text and LoadFile on a path; both return an empty optional
 * on failure and add their findings to a LoadErrors that the caller owns. Good scripts are
 * compared field by field. Broken ones come mostly from a table that pairs each text with the
 * exact error lines expected, run as one parameterised test. The file tests at the end write into
 * a temporary folder made for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/input_script.h"

namespace {

// Parse is handed the text separately, so this path is just the label that its errors start with,
// and no such file has to exist.
const std::string kFile = "scripts/run.json";

// Turns the errors into plain strings so that a test can compare the whole list at once. Such a
// comparison fixes the number and order of the errors as well as their wording.
std::vector<std::string> ErrorLines(const LoadErrors& errors) {
  std::vector<std::string> lines;
  for (const LoadError& error : errors.all()) lines.push_back(error.ToString());
  return lines;
}

TEST(InputScriptParse, ReadsEveryKindOfEvent) {
  const std::string text = R"({ "events": [
    { "t": 0.5, "axis": { "Vertical": 1, "Horizontal": -0.25 } },
    { "t": 2, "press": "Fire2" },
    { "t": 2.5, "hold": "Fire1", "for": 1.5 },
    { "frame": 400, "click": "/Canvas/InstructionPanel/OkButton" },
    { "t": 6.0, "key": "C" },
    { "t": 7.0, "key": "W", "for": 2 },
    { "frame": 120, "slide": "/Canvas/Settings/Volume", "value": 0.4 }
  ] })";
  LoadErrors errors;
  const std::optional<InputScript> script = InputScript::Parse(text, kFile, errors);
  // This has to be an ASSERT, since the lines after it dereference the optional. On failure it
  // prints the errors that Parse collected.
  ASSERT_TRUE(script) << errors.ToString();
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(script->events.size(), 7u);

  const InputEvent& axis = script->events[0];
  EXPECT_EQ(axis.kind, InputEvent::Kind::Axis);
  EXPECT_EQ(axis.time, 0.5);
  // An event carries either a time or a frame, and the other one stays empty. The click event
  // below shows the opposite case.
  EXPECT_FALSE(axis.frame);
  // The text gives Vertical first, yet the result is expected in name order, with Horizontal
  // first. Code that reads the axes cannot rely on the order in which they were written.
  const std::vector<std::pair<std::string, float>> axes = {{"Horizontal", -0.25f}, {"Vertical", 1.0f}};
  EXPECT_EQ(axis.axes, axes);

  EXPECT_EQ(script->events[1].kind, InputEvent::Kind::Press);
  EXPECT_EQ(script->events[1].name, "Fire2");
  EXPECT_EQ(script->events[1].time, 2.0) << "an integer is a fine time";

  const InputEvent& hold = script->events[2];
  EXPECT_EQ(hold.kind, InputEvent::Kind::Hold);
  EXPECT_EQ(hold.name, "Fire1");
  EXPECT_EQ(hold.holdFor, 1.5);

  const InputEvent& click = script->events[3];
  EXPECT_EQ(click.kind, InputEvent::Kind::Click);
  EXPECT_EQ(click.frame, 400);
  EXPECT_FALSE(click.time);
  EXPECT_EQ(click.name, "/Canvas/InstructionPanel/OkButton");

  EXPECT_EQ(script->events[4].kind, InputEvent::Kind::Key);
  EXPECT_EQ(script->events[4].key, KeyCode::C);
  EXPECT_EQ(script->events[4].holdFor, 0) << "a key without \"for\" is pressed for one frame";
  EXPECT_EQ(script->events[5].key, KeyCode::W);
  EXPECT_EQ(script->events[5].holdFor, 2);

  const InputEvent& slide = script->events[6];
  EXPECT_EQ(slide.kind, InputEvent::Kind::Slide);
  EXPECT_EQ(slide.frame, 120);
  EXPECT_EQ(slide.name, "/Canvas/Settings/Volume");
  // The value is kept as a float, so it is compared with 0.4f. The double 0.4 is a slightly
  // different number and would not be equal.
  EXPECT_EQ(slide.value, 0.4f);
}

// A hold whose name starts with "/" becomes HoldUi and may leave out "for"; a hold of a button
// such as Fire1 may not. The second pair has both events at 2 s, where their order in the list
// decides. With the release listed first, the pair is refused, as ReleaseBeforeItsHold in the
// table shows.
TEST(InputScriptParse, AHoldOfAUiPathNeedsNoForAndAReleaseMayFollowItOnAnyClock) {
  const std::string text = R"({ "events": [
    { "frame": 10, "hold": "/HUD/FireButton" },
    { "t": 0.1, "release": "/HUD/FireButton" },
    { "t": 2, "hold": "/HUD/JumpButton", "for": 0.5 },
    { "t": 2, "release": "/HUD/JumpButton" }
  ] })";
  LoadErrors errors;
  const std::optional<InputScript> script = InputScript::Parse(text, kFile, errors);
  ASSERT_TRUE(script) << errors.ToString() << "a frame and a time cannot be ordered before the run";
  ASSERT_EQ(script->events.size(), 4u);
  EXPECT_EQ(script->events[0].kind, InputEvent::Kind::HoldUi);
  EXPECT_EQ(script->events[0].name, "/HUD/FireButton");
  EXPECT_EQ(script->events[0].holdFor, 0) << "held until released";
  EXPECT_EQ(script->events[1].kind, InputEvent::Kind::Release);
  EXPECT_EQ(script->events[1].name, "/HUD/FireButton");
  EXPECT_EQ(script->events[2].holdFor, 0.5);
}

// An empty array is a valid script that does nothing, while a document without "events" is an
// error, as NoEvents in the table shows.
TEST(InputScriptParse, AnEmptyTimelineIsAScript) {
  LoadErrors errors;
  const std::optional<InputScript> script = InputScript::Parse(R"({"events": []})", kFile, errors);
  ASSERT_TRUE(script);
  EXPECT_TRUE(script->events.empty());
}

TEST(InputScriptParse, EarlierErrorsOfTheSameLoadDoNotFailAGoodScript) {
  LoadErrors errors;
  // One LoadErrors can gather the findings of several files. Parse therefore has to judge by the
  // errors it adds itself: testing whether the list is empty at the end would refuse this good
  // script.
  errors.Add("scenes/Menu.json", "/objects/0", "something else");
  EXPECT_TRUE(InputScript::Parse(R"({"events": [{"frame": 1, "press": "Jump"}]})", kFile, errors));
  EXPECT_EQ(errors.size(), 1u);
}

// One row of the table. The name becomes part of a test name, so it must be unique and made of
// letters and digits without spaces. The errors are listed in the order in which Parse reports
// them.
struct BrokenScript {
  const char* name;
  const char* text;
  std::vector<std::string> errors;
};

// The start of an error that points inside the document: file, colon, then the JSON pointer.
// Errors about the document as a whole have no pointer and are written with kFile and ": "
// instead. Both strings and the table are built at start-up in the order they stand here, so kFile
// must stay above kP, and kP above the table.
const std::string kP = kFile + ":";

// Rows with several errors fix their order: by event, with axes by name, so Horizontal precedes
// Vertical although the text has them reversed. An unknown key comes before whatever is missing
// because of it, as in TypoInAKey. Some rows sit on a limit: 1e39 fits a double but not a float,
// 1e309 fits neither, and quoted text is cut after 40 characters. A slash in an axis name appears
// as ~1 because JSON Pointer uses the slash as its separator.
const std::vector<BrokenScript> kBrokenScripts = {
    {"TimeNotANumber", R"({"events": [{"t": "ten", "press": "Fire1"}]})",
     {kP + "/events/0/t: expected a number, got \"ten\""}},
    {"TimeBoolean", R"({"events": [{"t": true, "press": "Fire1"}]})",
     {kP + "/events/0/t: expected a number, got true"}},
    {"NegativeTime", R"({"events": [{"t": -1, "press": "Fire1"}]})",
     {kP + "/events/0/t: expected a time in seconds >= 0, got -1"}},
    {"FrameZero", R"({"events": [{"frame": 0, "press": "Fire1"}]})",
     {kP + "/events/0/frame: expected a frame number (an integer >= 1), got 0"}},
    {"FrameFraction", R"({"events": [{"frame": 2.5, "press": "Fire1"}]})",
     {kP + "/events/0/frame: expected a frame number (an integer >= 1), got 2.5"}},
    {"FrameNegative", R"({"events": [{"frame": -3, "press": "Fire1"}]})",
     {kP + "/events/0/frame: expected a frame number (an integer >= 1), got -3"}},
    {"TimeAndFrame", R"({"events": [{"t": 1, "frame": 2, "press": "Fire1"}]})",
     {kP + "/events/0: give either \"t\" or \"frame\", not both"}},
    {"NoTiming", R"({"events": [{"press": "Fire1"}]})",
     {kP + "/events/0: missing \"t\" (seconds) or \"frame\" (frame number)"}},
    {"NoAction", R"({"events": [{"t": 1}]})",
     {kP + "/events/0: missing an action (axis, press, hold, release, key, click or slide)"}},
    {"TwoActions", R"({"events": [{"t": 1, "press": "Fire1", "click": "/Canvas/Ok"}]})",
     {kP + "/events/0: one action per event, got press and click"}},
    {"HoldWithoutFor", R"({"events": [{"t": 1, "hold": "Fire1"}]})",
     {kP + "/events/0: \"hold\" needs \"for\" (seconds to hold)"}},
    {"HoldForZero", R"({"events": [{"t": 1, "hold": "Fire1", "for": 0}]})",
     {kP + "/events/0/for: expected seconds > 0, got 0"}},
    {"HoldForText", R"({"events": [{"t": 1, "hold": "Fire1", "for": "long"}]})",
     {kP + "/events/0/for: expected a number, got \"long\""}},
    {"ForWithoutHold", R"({"events": [{"t": 1, "press": "Fire1", "for": 2}]})",
     {kP + "/events/0/for: \"for\" only goes with \"hold\" and \"key\""}},
    {"PressNotAString", R"({"events": [{"t": 1, "press": 3}]})",
     {kP + "/events/0/press: expected a button name, got 3"}},
    {"PressEmpty", R"({"events": [{"t": 1, "press": ""}]})",
     {kP + "/events/0/press: expected a button name, got an empty string"}},
    {"UnknownKeyName", R"({"events": [{"t": 1, "key": "Esc"}]})",
     {kP + "/events/0/key: unknown key name \"Esc\" (key names look like \"A\", \"Alpha1\", \"Space\", "
           "\"Escape\", \"UpArrow\", \"F1\")"}},
    {"KeyNone", R"({"events": [{"t": 1, "key": "None"}]})",
     {kP + "/events/0/key: unknown key name \"None\" (key names look like \"A\", \"Alpha1\", \"Space\", "
           "\"Escape\", \"UpArrow\", \"F1\")"}},
    {"ReleaseOfNothingHeld", R"({"events": [{"frame": 4, "hold": "/HUD/Fire"}, {"frame": 6, "release": "/HUD/Jump"}]})",
     {kP + "/events/1/release: nothing to release: no \"hold\" of \"/HUD/Jump\" comes before it"}},
    {"ReleaseBeforeItsHold",
     R"({"events": [{"t": 1, "release": "/HUD/Fire"}, {"t": 2, "hold": "/HUD/Fire"},
                    {"frame": 3, "release": "/HUD/Jump"}, {"frame": 3, "hold": "/HUD/Jump"}]})",
     {kP + "/events/0/release: nothing to release: no \"hold\" of \"/HUD/Fire\" comes before it",
      kP + "/events/2/release: nothing to release: no \"hold\" of \"/HUD/Jump\" comes before it"}},
    {"ReleaseOfAButtonName", R"({"events": [{"frame": 4, "hold": "Fire1", "for": 1}, {"frame": 6, "release": "Fire1"}]})",
     {kP + "/events/1/release: expected a UI path starting with \"/\", got \"Fire1\""}},
    {"ReleaseWithFor", R"({"events": [{"frame": 4, "hold": "/HUD/Fire"}, {"frame": 6, "release": "/HUD/Fire", "for": 1}]})",
     {kP + "/events/1/for: \"for\" only goes with \"hold\" and \"key\""}},
    {"ClickRelativePath", R"({"events": [{"frame": 4, "click": "Canvas/Ok"}]})",
     {kP + "/events/0/click: expected a UI path starting with \"/\", got \"Canvas/Ok\""}},
    {"SlideWithoutValue", R"({"events": [{"frame": 4, "slide": "/Canvas/Volume"}]})",
     {kP + "/events/0: \"slide\" needs \"value\" (the control's new value)"}},
    {"ValueWithoutSlide", R"({"events": [{"frame": 4, "click": "/Canvas/Ok", "value": 1}]})",
     {kP + "/events/0/value: \"value\" only goes with \"slide\""}},
    {"ForWithSlide", R"({"events": [{"frame": 4, "slide": "/Canvas/Volume", "value": 1, "for": 2}]})",
     {kP + "/events/0/for: \"for\" only goes with \"hold\" and \"key\""}},
    {"ValueAloneIsNoAction", R"({"events": [{"frame": 4, "value": 1}]})",
     {kP + "/events/0: missing an action (axis, press, hold, release, key, click or slide)"}},
    {"ValueText", R"({"events": [{"frame": 4, "slide": "/Canvas/Volume", "value": "loud"}]})",
     {kP + "/events/0/value: expected a number, got \"loud\""}},
    {"ValueTooLargeForTheControl", R"({"events": [{"frame": 4, "slide": "/Canvas/Volume", "value": 1e39}]})",
     {kP + "/events/0/value: expected a finite number, got 1e+39"}},
    {"SlidePathNotAString", R"({"events": [{"frame": 4, "slide": 3, "value": 1}]})",
     {kP + "/events/0/slide: expected a UI path, got 3"}},
    {"SlideRelativePath", R"({"events": [{"frame": 4, "slide": "Canvas/Volume", "value": 1}]})",
     {kP + "/events/0/slide: expected a UI path starting with \"/\", got \"Canvas/Volume\""}},
    {"AxisNotAnObject", R"({"events": [{"t": 0, "axis": 1}]})",
     {kP + "/events/0/axis: expected an object of axis names and values, got 1"}},
    {"AxisEmpty", R"({"events": [{"t": 0, "axis": {}}]})",
     {kP + "/events/0/axis: expected at least one axis, got an empty object"}},
    {"AxisValueText", R"({"events": [{"t": 0, "axis": {"Vertical": "up", "Horizontal": [1]}}]})",
     {kP + "/events/0/axis/Horizontal: expected a number, got an array",
      kP + "/events/0/axis/Vertical: expected a number, got \"up\""}},
    {"AxisNameIsEscapedInThePointer", R"({"events": [{"t": 0, "axis": {"Look/Up": null}}]})",
     {kP + "/events/0/axis/Look~1Up: no axis is called \"Look/Up\" (the axes are Horizontal, Vertical, Mouse X or Mouse Y)"}},
    {"UnknownAxis", R"({"events": [{"t": 0, "axis": {"Vertical": 1, "Throttle": 1}}]})",
     {kP + "/events/0/axis/Throttle: no axis is called \"Throttle\" (the axes are Horizontal, Vertical, Mouse X or Mouse Y)"}},
    {"UnknownButton", R"({"events": [{"t": 0, "press": "Fire4"}, {"t": 1, "hold": "jump", "for": 1}]})",
     {kP + "/events/0/press: no button is called \"Fire4\" (the buttons are Fire1, Fire2, Fire3 or Jump)",
      kP + "/events/1/hold: no button is called \"jump\" (the buttons are Fire1, Fire2, Fire3 or Jump)"}},
    {"NumberBeyondADouble", R"({"events": [{"t": 1e309, "press": "Fire1"}]})",
     {kP + "/events/0/t: the number 1e309 is beyond the range of a double (about 1.8e308)"}},
    {"TypoInAKey", R"({"events": [{"t": 1, "hold": "Fire1", "fro": 2}]})",
     {kP + "/events/0/fro: unknown key \"fro\" (an event has t, frame, axis, press, hold, release, for, key, click, slide or value)",
      kP + "/events/0: \"hold\" needs \"for\" (seconds to hold)"}},
    {"EventNotAnObject", R"({"events": ["press"]})", {kP + "/events/0: expected an event object, got \"press\""}},
    {"LongTextIsShortened", R"({"events": [{"t": "a very long piece of text that goes on and on", "press": "Jump"}]})",
     {kP + "/events/0/t: expected a number, got \"a very long piece of text that goes on a\"..."}},
    {"EventsNotAnArray", R"({"events": {"t": 1}})", {kP + "/events: expected an array of events, got an object"}},
    {"NoEvents", R"({})", {kFile + ": missing \"events\" (an array of events)"}},
    {"TopLevelArray", R"([{"t": 1, "press": "Fire1"}])", {kFile + ": expected an object with \"events\", got an array"}},
    {"TypoInTopLevel", R"({"event": []})",
     {kP + "/event: unknown key \"event\" (a script has only \"events\")", kFile + ": missing \"events\" (an array of events)"}},
    {"EveryBadEventIsReported",
     R"({"events": [{"t": 0, "press": "Fire1"}, {"t": "x", "press": "Fire1"}, {"frame": 3, "key": "C"},
                    {"frame": 0, "click": "Ok"}]})",
     {kP + "/events/1/t: expected a number, got \"x\"",
      kP + "/events/3/frame: expected a frame number (an integer >= 1), got 0",
      kP + "/events/3/click: expected a UI path starting with \"/\", got \"Ok\""}},
};

// The fixture adds nothing of its own; it gives each row of the table to the test body through
// GetParam().
class BrokenScripts : public testing::TestWithParam<BrokenScript> {};

TEST_P(BrokenScripts, AreRefusedWithEveryErrorNamed) {
  LoadErrors errors;
  EXPECT_FALSE(InputScript::Parse(GetParam().text, kFile, errors));
  // Comparing the full list catches errors that are missing and errors that should not be there,
  // such as a second complaint caused by the first. When a message changes its wording, its rows
  // in the table have to change too.
  EXPECT_EQ(ErrorLines(errors), GetParam().errors);
}

// The lambda names each case after its row, so a failure reads
// InputScriptParse/BrokenScripts.AreRefusedWithEveryErrorNamed/FrameZero instead of ending in a
// bare index, and a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(InputScriptParse, BrokenScripts, testing::ValuesIn(kBrokenScripts),
                         [](const testing::TestParamInfo<BrokenScript>& info) { return std::string(info.param.name); });

TEST(InputScriptParse, MalformedJsonGivesWhereItBroke) {
  // The second comma is on line 2 at column 12.
  const std::string text = "{ \"events\": [\n  { \"t\": 1,, \"press\": \"Fire1\" } ] }";
  LoadErrors errors;
  EXPECT_FALSE(InputScript::Parse(text, kFile, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().file, kFile);
  // Text that does not parse has no document to point into, so the pointer is empty and the
  // position is given in the message.
  EXPECT_EQ(errors.front().pointer, "");
  const std::string& message = errors.front().message;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix. The rest of the message is left open, as it may hold the JSON library's own wording.
  EXPECT_EQ(message.rfind("malformed JSON at line 2, column 12: ", 0), 0u) << message;
  // The JSON library puts a tag with "json.exception" into its exception texts, and that tag must
  // not reach the reader of the message.
  EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
}

TEST(InputScriptParse, EmptyTextSaysTheFileIsEmpty) {
  for (const char* text : {"", " \n\t "}) {
    // A new list for each text; with a shared one the second round would see two lines and fail.
    // Text of nothing but blanks and line breaks counts as empty too and is not reported as
    // malformed JSON.
    LoadErrors errors;
    EXPECT_FALSE(InputScript::Parse(text, kFile, errors));
    EXPECT_EQ(ErrorLines(errors), std::vector<std::string>{kFile + ": the file is empty (expected a JSON document)"});
  }
}

// A fresh folder under the system temp folder, removed with everything in it.
class ScriptFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart, and the test name does the
    // same for tests within one program.
    folder_ = std::filesystem::temp_directory_path() /
              ("transformer-input-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended before TearDown could have left a folder of this
    // name. Clearing it first means that a test finds only what it writes.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Returns the full path as a string, ready for LoadFile and for comparison with the start of an
  // error line.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any test reads the file. Binary mode keeps line breaks as they are given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Set in SetUp and deleted with its contents in TearDown, so paths made from it are good only
  // while the test runs.
  std::filesystem::path folder_;
};

// Covers the way from disk to events; the details of the format are left to the Parse tests above.
TEST_F(ScriptFolder, LoadsAFile) {
  const std::string path = Write("run.json", R"({"events": [{"frame": 2, "key": "Escape"}]})");
  LoadErrors errors;
  const std::optional<InputScript> script = InputScript::LoadFile(path, errors);
  ASSERT_TRUE(script) << errors.ToString();
  ASSERT_EQ(script->events.size(), 1u);
  EXPECT_EQ(script->events[0].key, KeyCode::Escape);
}

TEST_F(ScriptFolder, ErrorsInAFileNameThePathGiven) {
  const std::string path = Write("bad.json", R"({"events": [{"frame": "soon", "key": "Escape"}]})");
  LoadErrors errors;
  EXPECT_FALSE(InputScript::LoadFile(path, errors));
  // The label in front is the path handed to LoadFile, in the place where the Parse tests have
  // kFile. The pointer and the wording after it take the same form as in the table.
  EXPECT_EQ(ErrorLines(errors),
            std::vector<std::string>{path + ":/events/0/frame: expected a frame number (an integer >= 1), got \"soon\""});
}

TEST_F(ScriptFolder, AMissingFileIsNamed) {
  // The path is put together without Write, so the folder exists but the file does not.
  const std::string path = (folder_ / "nowhere.json").string();
  LoadErrors errors;
  EXPECT_FALSE(InputScript::LoadFile(path, errors));
  EXPECT_EQ(ErrorLines(errors), std::vector<std::string>{path + ": no such file"});
}

TEST_F(ScriptFolder, AnEmptyFileIsReadAndSaidToBeEmpty) {
  const std::string path = Write("empty.json", "");
  LoadErrors errors;
  EXPECT_FALSE(InputScript::LoadFile(path, errors));
  // The wording matches what Parse says about empty text. A file that exists but holds nothing is
  // thus told apart from a missing one.
  EXPECT_EQ(ErrorLines(errors), std::vector<std::string>{path + ": the file is empty (expected a JSON document)"});
}

TEST_F(ScriptFolder, AFolderIsNotAScript) {
  LoadErrors errors;
  EXPECT_FALSE(InputScript::LoadFile(folder_.string(), errors));
  // The folder does exist, so "no such file" would mislead; a path that exists but is not a file
  // gets its own message.
  EXPECT_EQ(ErrorLines(errors), std::vector<std::string>{folder_.string() + ": not a file"});
}

}  // namespace
