#pragma once
// What a run reads from the command line before the engine starts, shared by the headless and
// the window runner: the --dump fields (checked, so a typo costs no waiting) and the --input script.

#include <filesystem>
#include <optional>
#include <vector>

#include "app/command_line.h"
#include "platform/app/engine.h"
#include "platform/content/inspector.h"
#include "platform/input/input_script.h"

struct RunInputs {
  std::vector<FieldSpec> specs;
  std::optional<InputScript> script;
};

/// Reads the dump specs and the input script; on a bad one prints why and returns the exit status.
std::optional<int> ReadRunInputs(const CommandLine& options, RunInputs& inputs);
void PrintErrors(const LoadErrors& errors);

/// The engine's folders and seed for this run, from the command line and where the game is installed.
EngineConfig RunEngineConfig(const CommandLine& options, const std::filesystem::path& executable, bool headless);

/// Starts the run's first scene as both runners do: content errors, --scene (a listed scene or
/// the player's scene file, see scene_choice.h), --level (played as if chosen in level select),
/// then the --input script. On a failure prints why and returns the exit status.
std::optional<int> StartFirstScene(Engine& engine, const CommandLine& options, std::optional<InputScript>& script);

/// One frame of the game's target rate (60 a second unless the game asks otherwise), seconds.
float TargetFrameTime();
/// Whole frames of the target rate that cover `seconds`.
long FramesFor(double seconds);

/// Prints the --dump line: every `every` frames (0: never) and once at the end, where the end's
/// line is left out when the last periodic one already showed that frame.
class DumpPrinter {
 public:
  DumpPrinter(const std::vector<FieldSpec>& specs, long every) : dump_(specs), every_(every) {}
  void AfterFrame(long frame);
  void AtEnd();

 private:
  FieldDump dump_;
  long every_;
  long frame_ = 0;
  long lastPrinted_ = -1;
};
