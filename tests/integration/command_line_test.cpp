// The game binary's command line, run as a player or a build script would run it.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Every test starts the real binary as a child process and judges it by exit status, standard
// output and standard error. Status 2 answers a malformed command line, and status 1 a scene, type
// or content file that is absent or broken. Tests that need broken content copy the whole content
// folder into a temporary one, damage the copy and point `--content` at it, so the source content
// stays untouched. Runs that play a scene get a temporary data folder as well, and both folders
// are deleted when the test ends.
class TempDir {
 public:
  TempDir() {
    // `mkdtemp` writes the chosen name over the X's in place, so it needs a writable string rather
    // than a literal. The path copies the result before the string goes away.
    std::string pattern = (fs::temp_directory_path() / "transformer-cli-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // With an error code given, a failed removal is not thrown out of the destructor, which would
    // end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Builds the argument list from the back: the data folder is put before the caller's arguments,
// then the binary before that. `{"--help"}` becomes binary, `--data-dir`, folder, `--help`. An
// empty path leaves the option out altogether.
ProcessResult Game(std::vector<std::string> args, const fs::path& dataDir) {
  // The data folder goes first, so cases that end on an option without its value stay so.
  if (!dataDir.empty()) args.insert(args.begin(), {"--data-dir", dataDir.string()});
  args.insert(args.begin(), GameBinary());
  return RunProcess(args);
}

struct UsageCase {
  std::vector<std::string> args;
  int exitCode;
  std::string inOutput;  // found on stdout or stderr
};

class CommandLineUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CommandLineUsage, AnswersWithTheRightStatusAndMessage) {
  // A fresh folder per case keeps anything one run saves from reaching the next.
  TempDir data;
  const UsageCase& c = GetParam();
  const ProcessResult r = Game(c.args, data.path());
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  // Both streams are searched as one text, so a case need not say where its message goes: help and
  // version answers and error messages share the table.
  EXPECT_NE((r.out + r.err).find(c.inOutput), std::string::npos) << "stdout: " << r.out << "\nstderr: " << r.err;
}

// The scene cases pin down how the argument is told apart: `NoSuchScene` is looked up as a name
// and gives "no scene", while `no/such/scene`, with slashes but no extension, is taken as a path
// and gives "no such file". `4` is an index into the scene list. Log levels are matched by case,
// so `WARNING` is refused. Cases ending on a bare option check the missing value, and the ones
// with a wrong value check that it is quoted back.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineUsage,
    ::testing::Values(UsageCase{{"--help"}, 0, "usage: transformer"},
                      UsageCase{{"--version"}, 0, "transformer 0.1.0"},
                      UsageCase{{"--frobnicate"}, 2, "unknown option: --frobnicate"},
                      UsageCase{{"--headless", "--frames"}, 2, "--frames needs a number of frames"},
                      UsageCase{{"--headless", "--frames", "ten"}, 2, "--frames: expected a number of frames, got \"ten\""},
                      UsageCase{{"--size", "100"}, 2, "--size: expected WIDTHxHEIGHT"},
                      UsageCase{{"--headless", "--frames", "3", "--seconds", "1"}, 2, "cannot be used together"},
                      UsageCase{{"--headless", "--dump", "LevelManager.Objectives"}, 2, "--dump LevelManager.Objectives"},
                      UsageCase{{"--headless", "--scene", "NoSuchScene", "--frames", "1"}, 1, "no scene \"NoSuchScene\""},
                      UsageCase{{"--headless", "--scene", "MainMenu", "--frames", "10"}, 0, ""},
                      UsageCase{{"--headless", "--scene", "4", "--frames", "10"}, 0, ""},
                      UsageCase{{"--describe", "NoSuchType"}, 1, "no registered type \"NoSuchType\""},
                      UsageCase{{"--help"}, 0, "[--scene NAME|INDEX|PATH]"},
                      UsageCase{{"--help"}, 0, "[--log-level error|warning|info|debug]"},
                      UsageCase{{"--headless", "--scene", "/no/such/scene.json", "--frames", "1"}, 1,
                                "/no/such/scene.json: no such file"},
                      UsageCase{{"--headless", "--scene", "no/such/scene", "--frames", "1"}, 1, "no/such/scene: no such file"},
                      UsageCase{{"--validate-content", "--scene", "/no/such/scene.json"}, 1, "/no/such/scene.json: no such file"},
                      UsageCase{{"--validate-content", "--scene", "NoSuchScene"}, 1, "no scene \"NoSuchScene\""},
                      UsageCase{{"--headless", "--log-level", "debug", "--frames", "1"}, 0, ""},
                      UsageCase{{"--headless", "--log-level", "loud"}, 2,
                                "--log-level: expected error, warning, info or debug, got \"loud\""},
                      UsageCase{{"--headless", "--log-level"}, 2, "--log-level needs error, warning, info or debug"},
                      UsageCase{{"--headless", "--log-level", "WARNING"}, 2, "--log-level: expected error, warning"},
                      UsageCase{{"--help"}, 0, "[--platform desktop|phone]"},
                      UsageCase{{"--headless", "--platform", "phone", "--frames", "1"}, 0, ""},
                      UsageCase{{"--headless", "--platform", "desktop", "--frames", "1"}, 0, ""},
                      UsageCase{{"--headless", "--platform", "android"}, 2, "--platform: expected desktop or phone, got \"android\""},
                      UsageCase{{"--headless", "--platform"}, 2, "--platform needs desktop or phone"}));

TEST(CommandLine, ValidateContentPassesOnTheGameContent) {
  // Neither a content nor a data folder is passed, so this checks the content the binary finds by
  // default.
  const ProcessResult r = Game({"--validate-content"}, {});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("content is valid"), std::string::npos);
}

TEST(CommandLine, ValidateContentNamesFileAndPointerInABrokenCopy) {
  TempDir copy;
  fs::copy(TRANSFORMER_SOURCE_CONTENT, copy.path() / "content", fs::copy_options::recursive);
  const fs::path scene = copy.path() / "content/scenes/MainMenu.json";
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
  // Guards the edit below: indexing an absent or empty list would quietly create entries, and the
  // test would then break something other than a real object's layer.
  ASSERT_TRUE(doc["objects"].is_array() && !doc["objects"].empty());
  doc["objects"][0]["layer"] = "NoSuchLayer";
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the binary reads it.
  std::ofstream(scene) << doc.dump(2);

  const ProcessResult r = Game({"--validate-content", "--content", (copy.path() / "content").string()}, {});
  EXPECT_EQ(r.exitCode, 1);
  // The error has to give the file relative to the content folder, then the JSON pointer to the
  // value: entry 0 of `objects`, field `layer`.
  EXPECT_NE(r.err.find("scenes/MainMenu.json:/objects/0/layer:"), std::string::npos) << r.err;
}

// Files no scene names are checked too, each broken one named, all in one run.
TEST(CommandLine, ValidateContentNamesEveryBrokenFileNoSceneLoads) {
  TempDir copy;
  const fs::path content = copy.path() / "content";
  fs::copy(TRANSFORMER_SOURCE_CONTENT, content, fs::copy_options::recursive);
  // `field` is a top-level key, because the expected pointer is built as a slash plus its name, as
  // in `materials/steel.json:/color`.
  struct Breakage {
    const char* file;
    const char* field;
    nlohmann::json value;
  };
  // Each value has the wrong JSON type for its field, such as a number where the parameters belong
  // or a word in place of a speed. The files are of five different kinds, so each kind's own
  // checks are exercised.
  const Breakage breakages[] = {
      {"resources/SwimmingAnimator.controller.json", "parameters", 5},
      {"resources/shooter/weapons/pistol.weapon.json", "fireRate", "fast"},
      {"materials/steel.json", "color", "grey"},
      {"resources/shooter/enemy.speeds.json", "runSpeed", "fast"},
      {"resources/shooter/shooter.camera.json", "turnSmooth", "slow"},
  };
  for (const Breakage& b : breakages) {
    const fs::path file = content / b.file;
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    // A field renamed in the content stops the test here; otherwise the edit would add an unknown
    // key and leave the real one intact.
    ASSERT_TRUE(doc.contains(b.field)) << b.file;
    doc[b.field] = b.value;
    std::ofstream(file) << doc.dump(1);
  }

  const ProcessResult r = Game({"--validate-content", "--content", content.string()}, {});
  EXPECT_EQ(r.exitCode, 1);
  // All the names are looked for in the output of a single run, so a validator that stopped at its
  // first error would fail.
  for (const Breakage& b : breakages)
    EXPECT_NE(r.err.find(std::string(b.file) + ":/" + b.field), std::string::npos) << b.file << " in\n" << r.err;
}

// A prefab outside prefabs/ that only an asset field names (here a weapon's gun) is checked too: a
// link to an object it does not have is found before the game instantiates it.
TEST(CommandLine, ValidateContentChecksAPrefabNamedOnlyByAnAssetField) {
  TempDir copy;
  const fs::path content = copy.path() / "content";
  fs::copy(TRANSFORMER_SOURCE_CONTENT, content, fs::copy_options::recursive);
  // Starting from a working prefab leaves the bad link as the one thing wrong with the new file.
  nlohmann::json gun = nlohmann::json::parse(std::ifstream(content / "prefabs/robot_pistol.json"));
  // The nested braces make a JSON object, `{"ref": "./NoSuchPoint"}`, which is the form a link to
  // another object takes.
  gun["components"][0]["laserPoint"] = {{"ref", "./NoSuchPoint"}};
  std::ofstream(content / "resources/shooter/weapons/pistol_gun.json") << gun.dump(1);
  const fs::path weapon = content / "resources/shooter/weapons/pistol.weapon.json";
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(weapon));
  // This field is what leads the validator to the new prefab; without it the file would sit in the
  // copy with nothing naming it.
  doc["gunPrefab"] = "resources/shooter/weapons/pistol_gun.json";
  std::ofstream(weapon) << doc.dump(1);

  const ProcessResult r = Game({"--validate-content", "--content", content.string()}, {});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(R"(resources/shooter/weapons/pistol_gun.json:/components/0/laserPoint: no object at "./NoSuchPoint" in the prefab)"),
            std::string::npos)
      << r.err;
}

TEST(CommandLine, ABrokenSceneStopsAHeadlessRunWithFileAndPointer) {
  TempDir copy;
  fs::copy(TRANSFORMER_SOURCE_CONTENT, copy.path() / "content", fs::copy_options::recursive);
  // Replaces the whole scene with one object whose name is a number. No validation is requested,
  // so the ordinary run has to refuse the scene itself instead of playing its three frames.
  std::ofstream(copy.path() / "content/scenes/MainMenu.json") << "{ \"objects\": [ { \"name\": 5 } ] }";
  TempDir data;
  const ProcessResult r =
      Game({"--headless", "--content", (copy.path() / "content").string(), "--scene", "MainMenu", "--frames", "3"},
           data.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("scenes/MainMenu.json:/objects/0/name:"), std::string::npos) << r.err;
}

TEST(CommandLine, DumpPrintsTheNamedFieldsAsOneJsonLine) {
  TempDir data;
  const ProcessResult r =
      Game({"--headless", "--scene", "MainMenu", "--frames", "5", "--dump", "/Main Camera:Camera.fieldOfView"}, data.path());
  // Until a Camera component exists the field reads as null with an error line; the line's frame is right either way.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The parser rejects trailing text, so this also proves that standard output holds the one JSON
  // object and nothing else, such as log lines.
  const nlohmann::json line = nlohmann::json::parse(r.out);
  // Without `--dump-every` the fields are printed once, at the end of the run, hence frame 5 of 5.
  EXPECT_EQ(line["frame"], 5);
  EXPECT_TRUE(line.contains("/Main Camera:Camera.fieldOfView"));
}

TEST(CommandLine, StatsEndsTheRunWithWhatItsFramesCost) {
  TempDir data;
  const ProcessResult r = Game({"--headless", "--scene", "MainMenu", "--frames", "30", "--stats"}, data.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  ASSERT_EQ(r.out.rfind("stats: 30 frames in ", 0), 0u) << r.out;
  double seconds = 0, fps = 0, median = 0, high = 0, most = 0, cpuMedian = 0, cpuMean = 0, allThreads = 0;
  // The return value counts the converted numbers. Matching stops at the first difference in the
  // wording, so anything below 8 means the line's format has changed; `%%` stands for a literal
  // percent sign.
  ASSERT_EQ(std::sscanf(r.out.c_str(),
                        "stats: 30 frames in %lf s, %lf fps; frame work median %lf ms, 95%% %lf ms, max %lf ms; "
                        "game thread CPU median %lf ms, mean %lf ms per frame; all threads %lf ms per frame",
                        &seconds, &fps, &median, &high, &most, &cpuMedian, &cpuMean, &allThreads),
            8)
      << r.out;
  EXPECT_GT(fps, 0);
  // Half the measured frames took at least the median: that much of the run was frame work.
  EXPECT_LE(median * 14 / 1000, seconds + 0.005);
  EXPECT_GT(median, 0);
  // Median, 95% mark and maximum come from the same frame times, so they must rise in this order;
  // equal values are allowed for very even frames.
  EXPECT_LE(median, high);
  EXPECT_LE(high, most);
  EXPECT_GT(cpuMean, 0);
  // The factor leaves a thirtieth of slack between the two averages: with a game thread mean of 3
  // ms, all threads together must come to at least 2.9 ms.
  EXPECT_GE(allThreads, cpuMean * 29 / 30) << "every thread's time holds the game thread's";
}

}  // namespace
