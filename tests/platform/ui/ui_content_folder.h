#pragma once
// A content folder in a fresh temporary directory for UI tests that load scenes and assets
// from files; it is the content root while it lives and is removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/content/content_folder.h"
#include "platform/content/scene_builder.h"
#include "platform/scene/scene.h"
#include "support/scratch_dir.h"

class UiContentFolder {
 public:
  UiContentFolder() : root_(dir_.path()) { Content::SetRoot(root_); }
  ~UiContentFolder() { Content::SetRoot({}); }
  UiContentFolder(const UiContentFolder&) = delete;
  UiContentFolder& operator=(const UiContentFolder&) = delete;

  void Write(const std::string& contentPath, const std::string& bytes) const {
    const std::filesystem::path file = root_ / contentPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  /// Writes a scene file and builds it; null (with errors) when it does not load.
  std::unique_ptr<Scene> BuildSceneText(const std::string& text, LoadErrors& errors) const {
    Write("scenes/Test.json", text);
    return BuildScene("scenes/Test.json", "Test", 0, errors);
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  ScratchDir dir_;  // made first, removed last
  std::filesystem::path root_;
};
