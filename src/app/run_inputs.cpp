#include "app/run_inputs.h"

#include <iostream>

#include "platform/scene/scene_manager.h"

void PrintErrors(const LoadErrors& errors) {
  for (const LoadError& e : errors.all()) std::cerr << e.ToString() << '\n';
}

std::optional<int> ReadRunInputs(const CommandLine& options, RunInputs& inputs) {
  for (const std::string& text : options.dump) {
    std::string error;
    auto spec = FieldSpec::Parse(text, error);
    if (!spec) {
      std::cerr << "transformer: --dump " << text << ": " << error << '\n';
      return 2;
    }
    inputs.specs.push_back(std::move(*spec));
  }
  if (!options.inputScript.empty()) {
    LoadErrors errors;
    inputs.script = InputScript::LoadFile(options.inputScript, errors);
    if (!inputs.script) {
      PrintErrors(errors);
      return 1;
    }
  }
  return std::nullopt;
}

std::optional<int> SceneIndex(const SceneLoader& loader, const std::string& scene) {
  if (scene.empty()) return 0;
  int index = loader.buildList().IndexOf(scene);
  if (index >= 0) return index;
  if (scene.size() < 9 && scene.find_first_not_of("0123456789") == std::string::npos) {
    index = std::stoi(scene);
    if (index < static_cast<int>(loader.buildList().size())) return index;
  }
  return std::nullopt;
}
