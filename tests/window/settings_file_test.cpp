// The player's settings file: read back as written, defaults for what is missing or wrong with a
// line naming it, a broken file left alone, writes that never leave half a file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/settings_file.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

// Every test gets a fresh fixture, so each starts with an empty folder of its own. `file` sits one
// level deeper, in a "transformer" folder that does not exist yet: a test that calls WriteSettings
// first also proves that it makes the folder.
class SettingsFileTest : public ::testing::Test {
 protected:
  // The process id keeps test runs that go on at the same time out of each other's folder.
  // Clearing it first drops what a run with the same id left behind when it ended before its
  // destructor.
  SettingsFileTest() : folder(fs::temp_directory_path() / ("transformer-settings-" + std::to_string(getpid()))) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "transformer" / "settings.json";
  }
  ~SettingsFileTest() override { fs::remove_all(folder); }

  // Makes the parent folder, which the constructor leaves out. The unnamed stream closes at the
  // end of its statement, so the text is on disk before the test goes on to read it.
  void WriteText(const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A missing file reads as "", the same as an empty one.
  std::string ReadText() const {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
  fs::path file;
};

TEST_F(SettingsFileTest, NoFileMeansTheDefaultsWithoutComplaint) {
  LogCapture log;
  const SettingsRead read = ReadSettings(file);
  EXPECT_EQ(read.settings, GameSettings{});
  // A missing file differs from a broken one: it did not exist, yet it may be written.
  EXPECT_FALSE(read.existed);
  EXPECT_TRUE(read.writable);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsFileTest, WhatIsWrittenIsReadBack) {
  const GameSettings settings{.windowWidth = 1600, .windowHeight = 900, .fullscreen = true, .masterVolume = 0.25f,
                              .lookSensitivity = 2.5f, .frameCap = 144};
  std::string error;
  ASSERT_TRUE(WriteSettings(settings, file, error)) << error;
  const SettingsRead read = ReadSettings(file);
  EXPECT_TRUE(read.existed);
  EXPECT_EQ(read.settings, settings);
  // Nothing but the file itself is left in its folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFileTest, WritingReplacesTheWholeFile) {
  // Spaces before the object are valid JSON, so this is a readable file of 5016 bytes. A write
  // that only went over the start of it would keep that length and fail the 400-byte limit below.
  WriteText(std::string(5000, ' ') + "{\"frameCap\": 30}");
  std::string error;
  ASSERT_TRUE(WriteSettings(GameSettings{}, file, error)) << error;
  EXPECT_LT(ReadText().size(), 400u);
  EXPECT_EQ(ReadSettings(file).settings, GameSettings{});
}

TEST_F(SettingsFileTest, AFileThatIsNotSettingsGivesTheDefaultsAndIsLeftAlone) {
  // An object cut off in the middle, valid JSON that is not an object, and an empty file.
  for (const std::string text : {"{ \"windowWidth\": 1600, ", "[1, 2, 3]", ""}) {
    WriteText(text);
    LogCapture log;
    const SettingsRead read = ReadSettings(file);
    EXPECT_EQ(read.settings, GameSettings{}) << text;
    // Not writable tells the caller that saving now would destroy what the player has in the file.
    EXPECT_FALSE(read.writable) << text;
    EXPECT_TRUE(log.ContainsError(file.string())) << "the line names the file, for " << text;
    EXPECT_TRUE(log.ContainsError("using the default settings")) << text;
    EXPECT_EQ(ReadText(), text) << "the player's file is not touched";
  }
}

// A settings file that is there but cannot be read is the player's all the same: it is named in an
// error line and left as it is, never taken for a missing one and replaced by the defaults.
TEST_F(SettingsFileTest, AFileThatCannotBeReadGivesTheDefaultsAndIsLeftAlone) {
  struct Case {
    const char* name;
    // Puts the obstacle at `file`. The lambdas use the fixture's members, so they are run inside
    // the test, after the folder is cleared.
    std::function<void()> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a folder in its place", [&] { fs::create_directories(file); }, "not a file"},
      {"a link to itself", [&] { fs::create_directories(file.parent_path()); fs::create_symlink(file, file); },
       "cannot read the file"},
      {"no permission to read",
       [&] {
         // The text itself is valid, so only the failed read can explain getting the defaults.
         WriteText(R"({"windowWidth": 1600})");
         fs::permissions(file, fs::perms::none);
       },
       "cannot read the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use the same path, so the obstacle of the last one has to go first; a folder left
    // there would make create_symlink fail. Removing the unreadable file works because that takes
    // rights on its folder, not on the file.
    fs::remove_all(folder);
    c.make();
    // Root reads files whatever their permission bits say, so the case cannot be set up and is
    // skipped. The name compared here has to match the one in the table.
    if (std::string(c.name) == "no permission to read" && access(file.c_str(), R_OK) == 0) continue;  // as root
    LogCapture log;
    const SettingsRead read = ReadSettings(file);
    EXPECT_TRUE(read.existed);
    EXPECT_FALSE(read.writable);
    EXPECT_EQ(read.settings, GameSettings{});
    EXPECT_TRUE(log.ContainsError(file.string() + ": " + c.reason)) << "the line names the file and why";
    EXPECT_TRUE(log.ContainsError("leaving the file as it is"));
  }
}

// `name` becomes part of the test's name, so it must be unique and hold only letters and digits.
struct BadValueCase {
  const char* name;
  const char* entry;    // one setting as written in the file
  const char* message;  // found in the error line
};
// GoogleTest finds this by the argument's type, so it stays in the same namespace; without it a
// failure would show the struct as raw bytes.
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

class BadValues : public SettingsFileTest, public ::testing::WithParamInterface<BadValueCase> {};

// The TinyWindow row, for example, writes {"windowHeight": 600, "windowWidth": 10}: the height
// must come through as 600 while the width goes back to its default.
TEST_P(BadValues, FallBackToThatSettingsDefaultAndKeepTheRest) {
  WriteText(std::string("{\"windowHeight\": 600, ") + GetParam().entry + "}");
  LogCapture log;
  const SettingsRead read = ReadSettings(file);
  GameSettings expected;
  expected.windowHeight = 600;
  EXPECT_EQ(read.settings, expected);
  // One bad value does not lock the file, unlike text that cannot be parsed at all.
  EXPECT_TRUE(read.writable);
  EXPECT_TRUE(log.ContainsError(GetParam().message)) << (log.lines().empty() ? "no line" : log.lines()[0].text);
  EXPECT_TRUE(log.ContainsError(file.string()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadValues,
    ::testing::Values(BadValueCase{"VolumeAboveOne", "\"masterVolume\": 3", "\"masterVolume\" should be a number 0..1, not 3"},
                      BadValueCase{"WidthAsText", "\"windowWidth\": \"wide\"", "\"windowWidth\" should be a whole number 320..16384"},
                      BadValueCase{"WidthWithAFraction", "\"windowWidth\": 1000.5", "\"windowWidth\" should be a whole number"},
                      BadValueCase{"TinyWindow", "\"windowWidth\": 10", "\"windowWidth\" should be a whole number 320..16384, not 10"},
                      BadValueCase{"NoSensitivity", "\"lookSensitivity\": 0", "\"lookSensitivity\" should be a number"},
                      BadValueCase{"FrameCapTooLow", "\"frameCap\": 5", "\"frameCap\" should be 0 or 10..1000, not 5"},
                      BadValueCase{"FullscreenAsText", "\"fullscreen\": \"yes\"", "\"fullscreen\" should be true or false"},
                      BadValueCase{"UnknownSetting", "\"brightness\": 2", "unknown setting \"brightness\" is ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

// 0 lies outside 10..1000 but is accepted as its own case, while the 5 of FrameCapTooLow is
// refused.
TEST_F(SettingsFileTest, NoFrameCapIsAllowed) {
  WriteText("{\"frameCap\": 0}");
  EXPECT_EQ(ReadSettings(file).settings.frameCap, 0);
}

TEST_F(SettingsFileTest, AWriteThatCannotHappenSaysWhyAndLeavesNothingBehind) {
  // A plain file cannot hold another file, so this write fails even for root, and no case has to
  // be skipped.
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  std::string error;
  EXPECT_FALSE(WriteSettings(GameSettings{}, folder / "blocker" / "settings.json", error));
  EXPECT_NE(error.find("blocker"), std::string::npos) << error;
}

TEST_F(SettingsFileTest, TheFileLivesInTheConfigFolder) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Copied into strings, because the setenv calls below may invalidate the pointers getenv
  // returned.
  const std::optional<std::string> savedConfig = config ? std::optional<std::string>(config) : std::nullopt;
  const std::optional<std::string> savedHome = home ? std::optional<std::string>(home) : std::nullopt;
  setenv("XDG_CONFIG_HOME", "/tmp/somewhere", 1);
  EXPECT_EQ(SettingsFile(), fs::path("/tmp/somewhere/transformer/settings.json"));
  // The second answer differs from the first only if SettingsFile looks at the environment on each
  // call.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(SettingsFile(), fs::path("/home/player/.config/transformer/settings.json")) << "a relative folder is not used";
  // The environment belongs to the whole process, so later tests would see these values. A
  // variable that was not set is removed again rather than left empty. The checks above are
  // EXPECT, which goes on after a failure; an ASSERT would return before this point.
  if (savedConfig) setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (savedHome) setenv("HOME", savedHome->c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
