#pragma once
// What --scene names: a scene of the build list, by name or build index, or a scene file of the
// player's own, by its path (its prefabs and assets still come from the content folder).
// A value with a '/' or ending in ".json" is a path. Any other value is a listed name or index
// first, and a path only when no listed scene has it and a file of that name exists, so
// "--scene MainMenu" keeps meaning the listed scene ("./MainMenu" opens a file of that name).

#include <filesystem>
#include <optional>
#include <string>

class BuildList;

struct SceneChoice {
  std::optional<int> buildIndex;  // a listed scene (an empty value: the first one)
  std::filesystem::path file;     // otherwise the player's scene file; empty when nothing fits
};

SceneChoice ChooseScene(const BuildList& list, const std::string& value);
/// The terminal's line for a value that names no scene at all.
std::string NoSuchScene(const std::string& value);
