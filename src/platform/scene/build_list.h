#pragma once
// content/build.json: the scenes of the game in build order.
//   { "scenes": ["scenes/Tap_to_play.json", "scenes/MainMenu.json", ...] }
// A scene's name is its file name without ".json"; its build index is its place in the list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/load_error.h"

struct BuildListEntry {
  std::string name;
  std::string file;  // content path
};

class BuildList {
 public:
  /// Reads content/build.json from the current content folder.
  static std::optional<BuildList> Load(LoadErrors& errors);

  std::size_t size() const { return scenes_.size(); }
  const BuildListEntry& at(std::size_t index) const { return scenes_[index]; }
  /// The build index of a scene name, or -1.
  int IndexOf(std::string_view name) const;
  const std::vector<BuildListEntry>& scenes() const { return scenes_; }

 private:
  std::vector<BuildListEntry> scenes_;
};
