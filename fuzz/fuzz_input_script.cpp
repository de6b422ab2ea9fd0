// Random bytes as an input script (--input FILE), parsed and then played for a few frames.
#include <string>

#include "fuzz_folder.h"
#include "platform/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzContentRoot();
  LoadErrors errors;
  std::optional<InputScript> script =
      InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.input.json", errors);
  errors.ToString();
  if (!script) return 0;
  InputScriptPlayer player(std::move(*script));
  VirtualInput input;
  for (long frame = 1; frame <= 120 && !player.finished(); ++frame) {
    player.Apply(frame, static_cast<double>(frame) / 60.0, input);
    input.BeginFrame();
  }
  return 0;
}
