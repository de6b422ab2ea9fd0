// transformer: the game. In a window by default; --headless runs the same game loop without one.

#include <iostream>
#include <string>
#include <vector>

#include "app/bench_chasers.h"
#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "app/register_types.h"
#include "app/run_inputs.h"
#include "app/scene_text_check.h"
#include "app/scene_choice.h"
#include "app/window_runner.h"
#include "frontend/front_end_checks.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/content/content_folder.h"
#include "platform/content/inspector.h"
#include "platform/content/scene_builder.h"
#include "platform/content/validate.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace {

// The content folder, and with --scene PATH the player's scene file as well (a listed scene is
// checked with the folder anyway).
int ValidateContentFolder(const CommandLine& options, const char* executable) {
  EngineConfig config;
  config.contentDir = FindContentDir(options.contentDir, executable);
  // Constructing the engine on the folder yields the first errors; the checks below add to the
  // same list, so one run reports them together.
  Engine engine(config);
  LoadErrors errors = engine.loadErrors();
  errors.Append(ValidateContent());
  errors.Append(CheckFrontEndContent());
  errors.Append(CheckSceneTextsFit());
  std::string checked = config.contentDir.string();
  if (!options.scene.empty()) {
    const BuildList& list = engine.scenes().buildList();
    const SceneChoice choice = ChooseScene(list, options.scene);
    // Neither a listed scene nor a file matched, so there is nothing to check under that name.
    if (!choice.buildIndex && choice.file.empty()) {
      std::cerr << NoSuchScene(options.scene) << '\n';
      return 1;
    }
    if (!choice.file.empty()) {
      // The file gets the index just past the list, which no listed scene uses: with 5 scenes, 0
      // to 4, it is built as 5.
      BuildSceneFile(choice.file, choice.file.stem().string(), static_cast<int>(list.size()), errors);
      checked += " and " + choice.file.string();
    }
  }
  if (!errors.empty()) {
    PrintErrors(errors);
    std::cerr << "transformer: " << errors.size() << " content error(s) in " << checked << '\n';
    return 1;
  }
  std::cout << "content is valid: " << checked << '\n';
  return 0;
}

// The answer goes to stdout and the complaint to stderr, so the output can be piped.
int Describe(const std::string& type) {
  auto description = DescribeType(type);
  if (!description) {
    std::cerr << "transformer: no registered type \"" << type << "\"\n";
    return 1;
  }
  std::cout << description->dump(2) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name, which the parser would report as an unknown option.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    // Status 2 marks a command line that cannot be used, while the content checks return 1.
    std::cerr << "transformer: " << parsed.error << '\n' << Usage();
    return 2;
  }
  const CommandLine& options = *parsed.options;
  // Set before any of the work below, so that its log lines already follow --log-level.
  Debug::SetConsoleLevel(options.logLevel);
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "transformer " << Application::version() << '\n';
    return 0;
  }

  // Has to precede each branch below that looks types up by name, such as --describe; help and
  // version return earlier and do without it.
  RegisterAllTypes();
  if (!options.describe.empty()) return Describe(options.describe);
  if (options.validateContent) return ValidateContentFolder(options, argv[0]);

  // The order of these tests decides when several modes are given: --describe wins over
  // --validate-content, which wins over --bench.
  if (!options.bench.empty()) return RunBench(options);
  // Refused outright, so that a headless run does not end without the file that was asked for.
  if (options.headless && (!options.screenshot.empty() || !options.record.empty())) {
    std::cerr << "transformer: --screenshot and --record need the window; leave out --headless\n";
    return 2;
  }
  if (!options.headless) return RunWindowed(options, argv[0]);
  return RunGame(options, argv[0]);
}
