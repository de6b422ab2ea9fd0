// The game binary in its window, on a private Xvfb server with Mesa's software OpenGL: the
// screenshot of a test scene, what happens without a display or without OpenGL 3.3, the
// settings file across runs, and a recorded session replayed headless.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <fstream>
#include <sstream>

#include "png_file.h"
#include "support/child_process.h"
#include "support/dump_lines.h"
#include "platform/input/input_script.h"
#include "xvfb_display.h"

namespace fs = std::filesystem;

namespace {

bool Near(std::array<int, 3> actual, std::array<int, 3> expected, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(actual[i] - expected[i]) > tolerance) return false;
  return true;
}

std::string Show(std::array<int, 3> c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A scene with something of everything the window draws: sky, a lit crate on lit ground in the
// sun, a red button at the bottom left and a health bar 70% full at the top right.
constexpr const char* kTestScene = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 2.5, -6], "rotation": [15, 0, 0],
      "components": [ { "type": "Camera", "clearColor": [0.35, 0.6, 0.9, 1] } ] },
    { "name": "Sun", "rotation": [50, -40, 0],
      "components": [ { "type": "Light", "lightType": "Directional", "intensity": 1.1 } ] },
    { "name": "Ground",
      "components": [ { "type": "MeshFilter", "primitive": "Plane" },
                      { "type": "MeshRenderer", "materials": ["materials/grass.json"] } ] },
    { "name": "Crate", "position": [0, 0.75, 0], "rotation": [0, 30, 0], "scale": [1.5, 1.5, 1.5],
      "components": [ { "type": "MeshFilter", "primitive": "Cube" },
                      { "type": "MeshRenderer", "materials": ["materials/metal.json"] } ] },
    { "name": "Canvas", "layer": "UI", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "PlayButton", "layer": "UI",
          "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                            "anchoredPosition": [40, 40], "sizeDelta": [240, 90] },
                          { "type": "Image", "color": [1, 0, 0, 1] }, { "type": "Button" } ],
          "children": [
            { "name": "Label", "layer": "UI",
              "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                              { "type": "Text", "text": "PLAY", "fontSize": 40, "alignment": "MiddleCenter" } ] } ] },
        { "name": "Health", "layer": "UI",
          "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                            "anchoredPosition": [-40, -40], "sizeDelta": [400, 36] },
                          { "type": "Image", "color": [0.15, 0.15, 0.15, 1] },
                          { "type": "Slider", "value": 0.7, "fillColor": [0.1, 0.9, 0.2, 1] } ] } ] }
  ]
})";

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const XvfbDisplay& x = XvfbDisplay::Shared();
    ASSERT_TRUE(x.running()) << x.error();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // a table row's name is "Name/Row"
    root = fs::temp_directory_path() / ("transformer-window-" + std::to_string(getpid()) + "-" + test);
    fs::remove_all(root);
    content = root / "content";
    WriteFile(content / "build.json", R"({"scenes": ["scenes/Shot.json"]})");
    WriteFile(content / "scenes" / "Shot.json", kTestScene);
    WriteFile(content / "materials" / "grass.json", R"({"shader": "OpaqueLit", "color": [0.45, 0.6, 0.35, 1]})");
    WriteFile(content / "materials" / "metal.json", R"({"shader": "OpaqueLit", "color": [0.85, 0.85, 0.9, 1]})");
    environment = {{"DISPLAY", x.display()},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"XDG_CONFIG_HOME", (root / "config").string()},
                   {"XDG_PICTURES_DIR", (root / "pictures").string()},
                   {"HOME", root.string()},
                   // The game picks its video driver itself, as it does on a player's desktop (the
                   // private display makes this test process ask for x11).
                   {"SDL_VIDEODRIVER", std::nullopt}};
  }
  void TearDown() override { fs::remove_all(root); }

  ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), {GameBinary(), "--data-dir", (root / "data").string()});
    return RunProcess(args, environment);
  }
  fs::path settingsFile() const { return root / "config" / "transformer" / "settings.json"; }

  fs::path root;
  fs::path content;
  EnvironmentChanges environment;
};

TEST_F(GameWindow, AScreenshotShowsTheSkyTheSceneAndTheUiAtTheirPlaces) {
  const fs::path shot = root / "shot.png";
  const ProcessResult run = Game({"--content", content.string(), "--scene", "Shot", "--screenshot", shot.string(),
                            "--frames", "3", "--size", "640x360"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<Png> png = ReadPng(shot);
  ASSERT_TRUE(png) << "no picture at " << shot;
  ASSERT_EQ(png->width, 640);
  ASSERT_EQ(png->height, 360);
  // Kept beside the tests for a person to look at.
  fs::copy_file(shot, fs::current_path() / "window_test_scene.png", fs::copy_options::overwrite_existing);

  EXPECT_TRUE(Near(png->At(4, 4), {89, 153, 230}, 3)) << "sky " << Show(png->At(4, 4));
  // The button: reference (40..280, 40..130) is pixels x 20..140, y 295..340 from the top.
  EXPECT_TRUE(Near(png->At(26, 334), {255, 0, 0}, 3)) << "button " << Show(png->At(26, 334));
  EXPECT_FALSE(Near(png->At(15, 334), {255, 0, 0}, 40)) << "left of the button " << Show(png->At(15, 334));
  // The bar: reference x 840..1240 at the top is pixels 420..620; filled to 70%, pixel 560.
  EXPECT_TRUE(Near(png->At(500, 29), {26, 230, 51}, 3)) << "filled bar " << Show(png->At(500, 29));
  EXPECT_TRUE(Near(png->At(600, 29), {38, 38, 38}, 3)) << "empty bar " << Show(png->At(600, 29));
  // The crate in the middle: its right face turns toward the sun, its front face away.
  const auto sunSide = png->At(355, 200);
  const auto shadeSide = png->At(300, 200);
  EXPECT_FALSE(Near(shadeSide, {89, 153, 230}, 30)) << "crate " << Show(shadeSide);
  EXPECT_GT(sunSide[0] + sunSide[1] + sunSide[2], shadeSide[0] + shadeSide[1] + shadeSide[2] + 90)
      << "sun side " << Show(sunSide) << ", shaded side " << Show(shadeSide);
}

TEST_F(GameWindow, TheGamesMainMenuShowsItsSceneAndItsButtons) {
  const fs::path shot = root / "menu.png";
  const ProcessResult run = Game({"--content", TRANSFORMER_SOURCE_CONTENT, "--scene", "MainMenu", "--screenshot", shot.string(),
                            "--frames", "30", "--size", "640x360"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<Png> png = ReadPng(shot);
  ASSERT_TRUE(png) << "no picture at " << shot;
  fs::copy_file(shot, fs::current_path() / "window_main_menu.png", fs::copy_options::overwrite_existing);
  const std::array<int, 3> sky = png->At(4, 4);
  EXPECT_GT(sky[2], sky[0] + 60) << "a blue sky " << Show(sky);
  EXPECT_FALSE(Near(png->At(320, 356), sky, 30)) << "ground below the horizon " << Show(png->At(320, 356));
  int redPixels = 0;  // the PLAY button's face
  for (int y = 0; y < png->height; ++y)
    for (int x = 0; x < png->width / 2; ++x) {
      const std::array<int, 3> c = png->At(x, y);
      if (c[0] > 180 && c[1] < 90 && c[2] < 90) ++redPixels;
    }
  EXPECT_GT(redPixels, 3000) << "the PLAY button";
}

// With no options the game opens on the loading screen, and a first launch asks the consent
// question over it: the dark box in the middle with the red accept button.
TEST_F(GameWindow, TheGameOpensOnTheConsentQuestionOfTheLoadingScreen) {
  const fs::path shot = root / "start.png";
  const ProcessResult run = Game({"--content", TRANSFORMER_SOURCE_CONTENT, "--screenshot", shot.string(), "--frames", "20",
                                  "--size", "640x360"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<Png> png = ReadPng(shot);
  ASSERT_TRUE(png) << "no picture at " << shot;
  fs::copy_file(shot, fs::current_path() / "window_start_screen.png", fs::copy_options::overwrite_existing);
  // Reference (490, 250) is the accept button's face, (640, 300) the box between the texts.
  const std::array<int, 3> accept = png->At(200, 250);
  EXPECT_TRUE(accept[0] > 170 && accept[1] < 90 && accept[2] < 90) << "the red accept button " << Show(accept);
  EXPECT_TRUE(Near(png->At(320, 130), {26, 31, 46}, 12)) << "the dialog's box " << Show(png->At(320, 130));
}

// A player's first launch in the window, with no options and clicks only: the consent question,
// tap to play, the menu, the garage's first vehicle, level 1 from level select, its instruction
// closed. The scene loads run in the background as on a player's machine, not in lockstep, so
// the instruction's click waits long enough for a sanitizer build on a loaded machine (the level
// shows it about 7.5 s in on a quick one).
TEST_F(GameWindow, ClicksFromTheFirstScreenReachAPlayableLevelOne) {
  const fs::path script = root / "first_launch.json";
  WriteFile(script, R"({"events": [
    {"t": 0.6, "click": "/Canvas/ConsentDialog/Box/AcceptButton"},
    {"t": 1.0, "click": "/Canvas/TapToPlay"},
    {"t": 1.5, "click": "/Canvas/PlayButton"},
    {"t": 2.0, "click": "/Canvas/SelectButton"},
    {"t": 2.5, "click": "/Canvas/Levels/Level 1"},
    {"t": 18.0, "click": "/Dialogs/InstructionPanel/OkButton"}]})");
  const fs::path shot = root / "level1.png";
  const ProcessResult run = Game({"--content", TRANSFORMER_SOURCE_CONTENT, "--input", script.string(), "--frames", "1140",
                                  "--size", "640x360", "--screenshot", shot.string(), "--dump-every", "15", "--dump",
                                  "Scene.name,Time.timeScale,/Canvas/ConsentDialog:GameObject.activeSelf,"
                                  "/LevelManager:LevelManager.Current,/Dialogs/InstructionPanel:GameObject.activeSelf"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ErrorsBesidesDumps(run.err), "") << "every click reached its button";
  const std::vector<nlohmann::json> dumps = DumpLines(run.out);
  ASSERT_EQ(dumps.size(), 76u) << run.out;
  EXPECT_EQ(dumps[0]["Scene.name"], "Tap_to_play");
  EXPECT_EQ(dumps[0]["/Canvas/ConsentDialog:GameObject.activeSelf"], true);
  const nlohmann::json& end = dumps.back();
  EXPECT_EQ(end["Scene.name"], "GamePlay");
  EXPECT_EQ(end["/LevelManager:LevelManager.Current"], 1);
  EXPECT_EQ(end["/Dialogs/InstructionPanel:GameObject.activeSelf"], false);
  EXPECT_EQ(end["Time.timeScale"], 1.0);
  const std::optional<Png> png = ReadPng(shot);
  ASSERT_TRUE(png) << "no picture at " << shot;
  fs::copy_file(shot, fs::current_path() / "window_first_launch_level1.png", fs::copy_options::overwrite_existing);
  // The lit town, far brighter than the dark loading screens it came through.
  long sum = 0;
  for (int y = 0; y < png->height; ++y)
    for (int x = 0; x < png->width; ++x) {
      const std::array<int, 3> c = png->At(x, y);
      sum += c[0] + c[1] + c[2];
    }
  const long mean = sum / (3L * png->width * png->height);
  EXPECT_GT(mean, 70) << "the level's picture";
}

// On a phone the back key opens the menu's exit dialog with a promotion's picture in it; on the
// desktop the menu stays as it is.
TEST_F(GameWindow, APhonesBackKeyShowsTheExitDialogsPromotion) {
  const fs::path script = root / "back.json";
  WriteFile(script, R"({"events": [{"t": 0.3, "key": "Escape"}]})");
  std::map<std::string, std::array<int, 3>> centre;
  for (const std::string platform : {"desktop", "phone"}) {
    const fs::path shot = root / (platform + ".png");
    const ProcessResult run = Game({"--content", TRANSFORMER_SOURCE_CONTENT, "--scene", "MainMenu", "--platform", platform,
                                    "--input", script.string(), "--screenshot", shot.string(), "--frames", "40",
                                    "--size", "640x360"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<Png> png = ReadPng(shot);
    ASSERT_TRUE(png) << "no picture at " << shot;
    // Reference (560, 500): the sky of the promotion's picture, near its top left, when the dialog is up.
    centre[platform] = png->At(280, 110);
    // Reference (60, 360): left of the menu's buttons, darkened only under the dialog's dimmer.
    const std::array<int, 3> edge = png->At(30, 180);
    if (platform == "phone") EXPECT_LT(edge[0] + edge[1] + edge[2], 200) << "the dimmer " << Show(edge);
    else EXPECT_GT(edge[0] + edge[1] + edge[2], 250) << "the menu's scene, undimmed " << Show(edge);
  }
  EXPECT_FALSE(Near(centre["phone"], {26, 31, 46}, 20)) << "a picture, not the bare box " << Show(centre["phone"]);
  EXPECT_FALSE(Near(centre["phone"], centre["desktop"], 20)) << "the dialog covers the menu";
}

TEST_F(GameWindow, TheWindowUsesTheSizeInTheSettingsFileAndWritesItBack) {
  WriteFile(settingsFile(), R"({"windowWidth": 800, "windowHeight": 450, "frameCap": 120})");
  const fs::path shot = root / "shot.png";
  const ProcessResult run = Game({"--content", content.string(), "--screenshot", shot.string(), "--frames", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<Png> png = ReadPng(shot);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 800);
  EXPECT_EQ(png->height, 450);
  // Nothing changed, so the player's file stays exactly as written.
  EXPECT_EQ(ReadFile(settingsFile()), R"({"windowWidth": 800, "windowHeight": 450, "frameCap": 120})");
}

TEST_F(GameWindow, AFirstRunWritesTheDefaultSettingsForThePlayerToEdit) {
  const ProcessResult run = Game({"--content", content.string(), "--frames", "2", "--size", "640x360"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json settings = nlohmann::json::parse(ReadFile(settingsFile()));
  EXPECT_EQ(settings["windowWidth"], 1280) << "--size is for this run only";
  EXPECT_EQ(settings["frameCap"], 60);
}

TEST_F(GameWindow, ABrokenSettingsFileGivesDefaultsALineAndIsKept) {
  WriteFile(settingsFile(), "{\"windowWidth\": ");
  const fs::path shot = root / "shot.png";
  const ProcessResult run = Game({"--content", content.string(), "--screenshot", shot.string(), "--frames", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("malformed JSON"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("[frame 0 t=0.00] error: settings file "), std::string::npos) << "stamped as in a headless run";
  EXPECT_EQ(ReadFile(settingsFile()), "{\"windowWidth\": ");
  const std::optional<Png> png = ReadPng(shot);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 1280);
}

struct FailureCase {
  const char* name;
  EnvironmentChanges environment;
  const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WindowFailures : public GameWindow, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WindowFailures, EndWithOneClearLineAndAFailureStatus) {
  for (const auto& [name, value] : GetParam().environment) environment[name] = value;
  const ProcessResult run = Game({"--content", content.string(), "--frames", "1"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::string ours = "transformer: ";
  EXPECT_NE(run.err.find(ours + GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(ours), run.err.rfind(ours)) << "one line of our own: " << run.err;
  EXPECT_FALSE(fs::exists(settingsFile())) << "a run that never started changes no settings";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowFailures,
    ::testing::Values(FailureCase{"NoDisplay", {{"DISPLAY", std::nullopt}},
                                  "no display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
                      FailureCase{"NoOpenGL33", {{"MESA_GL_VERSION_OVERRIDE", "3.0"}}, "OpenGL 3.3 core is not available"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameWindow, WithoutADisplayTheGameStillRunsHeadless) {
  environment["DISPLAY"] = std::nullopt;
  const ProcessResult run = Game({"--headless", "--content", content.string(), "--frames", "5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(GameWindow, ARecordedSessionHoldsWhatTheGameSawAndPlaysHeadless) {
  // The session's input comes from a script here (no one at the keyboard under Xvfb); the
  // recording holds what the game saw, frame by frame. That a replay reaches the same game state
  // is shown in-process, where a scene's scripts read the input (input_recorder_test.cpp).
  WriteFile(root / "play.json", R"({"events": [
    {"t": 0.05, "axis": {"Horizontal": 1}}, {"frame": 10, "press": "Jump"},
    {"frame": 12, "hold": "Fire1", "for": 0.1}, {"frame": 20, "key": "C"}, {"frame": 25, "axis": {"Horizontal": 0}}]})");
  const fs::path recording = root / "recorded" / "session.json";
  const ProcessResult window = Game({"--content", content.string(), "--input", (root / "play.json").string(), "--record",
                               recording.string(), "--frames", "30"});
  ASSERT_EQ(window.exitCode, 0) << window.err;

  LoadErrors errors;
  const std::optional<InputScript> script = InputScript::LoadFile(recording.string(), errors);
  ASSERT_TRUE(script) << ReadFile(recording);
  std::vector<std::string> events;
  for (const InputEvent& e : script->events) {
    std::string what = std::to_string(*e.frame) + " ";
    switch (e.kind) {
      case InputEvent::Kind::Axis: what += "axis " + e.axes.at(0).first + "=" + std::to_string(e.axes.at(0).second); break;
      case InputEvent::Kind::Press: what += "press " + e.name; break;
      case InputEvent::Kind::Hold: what += "hold " + e.name + " " + std::to_string(std::lround(e.holdFor * 600)); break;
      case InputEvent::Kind::Key: what += "key " + e.name; break;
      case InputEvent::Kind::Click: what += "click " + e.name; break;
      // Kinds the recorder never writes for this session; shown by number, they fail the comparison below.
      default: what += "kind " + std::to_string(static_cast<int>(e.kind)) + " " + e.name; break;
    }
    events.push_back(what);
  }
  // 0.05 s is frame 3 at 60 frames a second; Fire1 is held six frames, recorded as 5.5 of them.
  EXPECT_EQ(events, (std::vector<std::string>{"3 axis Horizontal=1.000000", "10 press Jump", "12 hold Fire1 55",
                                              "20 key C", "25 axis Horizontal=0.000000"}));

  const ProcessResult headless =
      Game({"--headless", "--content", content.string(), "--input", recording.string(), "--frames", "30"});
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  EXPECT_EQ(headless.err.find("error: "), std::string::npos) << "the recording plays as a script: " << headless.err;
}

TEST_F(GameWindow, ScreenshotsAndRecordingsNeedTheWindow) {
  for (const char* option : {"--screenshot", "--record"}) {
    const ProcessResult run = Game({"--headless", "--content", content.string(), option, (root / "out").string()});
    EXPECT_EQ(run.exitCode, 2) << option;
    EXPECT_NE(run.err.find("need the window"), std::string::npos) << option << ": " << run.err;
    EXPECT_FALSE(fs::exists(root / "out")) << option;
  }
}

}  // namespace
