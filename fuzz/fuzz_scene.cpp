// Random bytes as a scene file of the content folder, built as the game builds a scene it loads,
// and as a prefab, checked as content validation checks one. The assets a scene names stay
// cached between inputs, as they do in the game.
#include "fuzz_folder.h"
#include "platform/content/prefab.h"
#include "platform/content/scene_builder.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile(FuzzContentRoot() / "scenes/fuzz.json", data, size);
  LoadErrors errors;
  BuildScene("scenes/fuzz.json", "Fuzz", -1, errors);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (std::optional<Json> document = ParseJson(text, "prefabs/fuzz.json", errors))
    CheckPrefab(Prefab("prefabs/fuzz.json", std::move(*document)), errors);
  errors.ToString();
  return 0;
}
