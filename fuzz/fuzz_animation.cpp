// Random bytes as an animation controller file and as a clip file, parsed as their loaders parse
// them. The clips and controllers a file names stay cached between inputs, as they do in the game.
#include "fuzz_folder.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzContentRoot();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LoadErrors errors;
  if (std::optional<Json> document = ParseJson(text, "anim/fuzz.controller.json", errors)) {
    ParseAnimatorController(*document, "anim/fuzz.controller.json", errors);
    ParseAnimationClip(*document, "anim/fuzz.clip.json", "", errors);
  }
  errors.ToString();
  return 0;
}
