// What the game takes from outside, at its worst, as a player, a modder or a script could hand it
// over: bad command lines (usage and status 2), files that are too large, empty, not files at all,
// not JSON or beyond the readers' limits, content paths that try to leave the content folder, and
// names that are not UTF-8. Each case must end (no crash, no hang) with its status and a line that
// names the file and, where there is one, the JSON pointer. Addresses the game opens (shell
// characters, a leading '-', file: and javascript: schemes) are a table of their own in
// tests/platform/app/application_test.cpp.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct HostileCase {
  const char* name;
  std::vector<std::string> args;  // "@NAME" is the path of the file NAME the test made
  int exitCode;
  std::string said;  // found on stderr, with "@NAME" replaced as in args
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// The files the cases hand the game, made fresh for each.
void MakeFiles(const fs::path& folder) {
  const auto write = [&](const char* name, const std::string& text) { std::ofstream(folder / name, std::ios::binary) << text; };
  write("empty.json", "");
  write("huge.json", "");
  fs::resize_file(folder / "huge.json", (std::uintmax_t{16} << 20) + 1);  // sparse: nothing is written
  mkfifo((folder / "pipe.json").c_str(), 0600);  // reading it would wait for a writer forever
  write("overflow.input.json", R"({"events": [{"t": 1e309, "press": "Fire1"}]})");
  write("names.input.json", R"({"events": [{"t": 1, "press": "Fire9"}]})");
  write("overflow.json", R"({"objects": [{"name": "A", "position": [0, -1e999, 0]}]})");
  write("deep.json", std::string(R"({"objects": [)") + std::string(200'000, '[') + std::string(200'000, ']') + "]}");
  write("leaves.json", R"({"objects": [{"prefab": "../../etc/passwd"}]})");
  write("absolute.json", R"({"objects": [{"prefab": "/etc/passwd"}]})");
  write("nul.json", R"({"objects": [{"prefab": "prefabs/player.json\u0000.png"}]})");
  write("controller.json", R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "../anim/x.controller.json"}]}]})");
}

std::string Expand(std::string text, const fs::path& folder) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
    std::size_t end = at + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == '_')) ++end;
    text.replace(at, end - at, (folder / text.substr(at + 1, end - at - 1)).string());
  }
  return text;
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kSizeLimit = "16777216";
const std::string kSceneOption = "--scene";
const HostileCase kCases[] = {
    {"unknown option", {"--rm", "-rf"}, 2, "unknown option: --rm"},
    {"option without its value", {"--headless", "--input"}, 2, "--input needs"},
    {"negative frame count", {"--headless", "--frames", "-1"}, 2, "--frames: expected a number of frames, got \"-1\""},
    {"seconds beyond a double", {"--headless", "--seconds", "1e999"}, 2, "--seconds: expected a number of seconds"},
    {"level beyond an int", {"--headless", "--level", "99999999999999999999"}, 2, "--level: expected a level number"},
    {"window size of nothing", {"--size", "0x0"}, 2, "--size: expected WIDTHxHEIGHT"},
    {"shell characters as a scene", {"--headless", "--frames", "1", kSceneOption, "$(touch pwned);`id`"}, 1, "no scene"},
    {"dump spec that is not UTF-8", {"--headless", "--frames", "1", "--dump", "\xff\xfe"}, 2, "--dump"},
    {"input script too large", {"--headless", "--frames", "1", "--input", "@huge.json"}, 1,
     "@huge.json: the file has 16777217 bytes, more than the " + kSizeLimit},
    {"input script that is a pipe", {"--headless", "--frames", "1", "--input", "@pipe.json"}, 1, "@pipe.json: not a file"},
    {"input script that is a folder", {"--headless", "--frames", "1", "--input", "@"}, 1, ": not a file"},
    {"empty input script", {"--headless", "--frames", "1", "--input", "@empty.json"}, 1,
     "@empty.json: the file is empty (expected a JSON document)"},
    {"input script number beyond a double", {"--headless", "--frames", "1", "--input", "@overflow.input.json"}, 1,
     "@overflow.input.json:/events/0/t: the number 1e309 is beyond the range of a double"},
    {"input script pressing no button", {"--headless", "--frames", "1", "--input", "@names.input.json"}, 1,
     "@names.input.json:/events/0/press: no button is called \"Fire9\""},
    {"scene file too large", {"--headless", "--frames", "1", kSceneOption, "@huge.json"}, 1, "@huge.json: the file has"},
    {"scene number beyond a double", {"--validate-content", kSceneOption, "@overflow.json"}, 1,
     "@overflow.json:/objects/0/position/1: the number -1e999 is beyond the range of a double"},
    {"scene nested 200,000 deep", {"--validate-content", kSceneOption, "@deep.json"}, 1,
     "@deep.json:/objects" + Repeated("/0", 127) + ": nested deeper than 128 arrays and objects"},
    {"prefab path leaving the content folder", {"--validate-content", kSceneOption, "@leaves.json"}, 1,
     "@leaves.json:/objects/0/prefab: cannot load prefab \"../../etc/passwd\": content paths may not leave the content folder"},
    {"absolute prefab path", {"--validate-content", kSceneOption, "@absolute.json"}, 1,
     "@absolute.json:/objects/0/prefab: cannot load prefab \"/etc/passwd\": content paths are relative"},
    {"prefab path with a NUL", {"--validate-content", kSceneOption, "@nul.json"}, 1,
     "@nul.json:/objects/0/prefab: cannot load prefab \"prefabs/player.json\\u0000.png\": a content path may not hold a NUL"},
    {"asset path leaving the content folder", {"--validate-content", kSceneOption, "@controller.json"}, 1,
     "@controller.json:/objects/0/components/0/controller: "},
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsWithItsStatusAndNamesWhatIsWrong) {
  ScratchDir folder;
  MakeFiles(folder.path());
  const HostileCase& c = GetParam();
  std::vector<std::string> argv = {GameBinary(), "--data-dir", (folder.path() / "save").string()};
  for (const std::string& arg : c.args) argv.push_back(Expand(arg, folder.path()));
  const ProcessResult r = RunProcess(argv, {}, std::chrono::seconds(60));
  EXPECT_FALSE(r.timedOut) << "it hung";
  EXPECT_EQ(r.signal, 0) << r.err;
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err.substr(0, 2000);
  const std::string said = Expand(c.said, folder.path());
  EXPECT_NE(r.err.find(said), std::string::npos) << "expected: " << said << "\nstderr: " << r.err.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(kCases));

// A dump of a path that is not UTF-8 still prints its line at the end, as valid JSON.
TEST(HostileInputDump, AFieldNameThatIsNotUtf8IsPrintedReplaced) {
  ScratchDir folder;
  const ProcessResult r = RunProcess({GameBinary(), "--headless", "--scene", "MainMenu", "--frames", "2", "--data-dir",
                                      (folder.path() / "save").string(), "--dump", "/\xff\xfe:GameObject.name,Time.\xc3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json line = nlohmann::json::parse(r.out);
  EXPECT_TRUE(line.contains("/\xEF\xBF\xBD\xEF\xBF\xBD:GameObject.name")) << r.out;
  EXPECT_TRUE(line.contains("Time.\xEF\xBF\xBD")) << r.out;
}

}  // namespace
