/*
 * Tries a value by its form first, then against the build list, then as an existing file, and
 * fills at most one member of the result.
 */
#include "app/scene_choice.h"

#include "platform/scene/build_list.h"

namespace {

bool LooksLikePath(const std::string& value) {
  return value.find('/') != std::string::npos || value.ends_with(".json");
}

std::optional<int> ListedIndex(const BuildList& list, const std::string& value) {
  if (value.empty()) return 0;
  // Names win over numbers: a scene named "2" is found before index 2 is tried.
  if (const int named = list.IndexOf(value); named >= 0) return named;
  // Short enough that stoi cannot overflow.
  if (value.size() < 9 && value.find_first_not_of("0123456789") == std::string::npos) {
    const int index = std::stoi(value);
    // With three scenes "2" gives 2; "3" falls through to the file test.
    if (index < static_cast<int>(list.size())) return index;
  }
  return std::nullopt;
}

}  // namespace

SceneChoice ChooseScene(const BuildList& list, const std::string& value) {
  if (LooksLikePath(value)) return {std::nullopt, value};
  if (std::optional<int> index = ListedIndex(list, value)) return {index, {}};
  std::error_code ec;
  if (std::filesystem::exists(value, ec)) return {std::nullopt, value};
  return {};
}

std::string NoSuchScene(const std::string& value) {
  return "transformer: no scene \"" + value + "\" in the build list, and no scene file of that name";
}
