#pragma once
// A content folder in a fresh temporary directory, filled by the test and removed afterwards.
// Making one sets it as the content root (and forgets cached assets); a Generated one stands in
// for the build's generated content folder instead, and puts the build's one back when it goes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/content/content_folder.h"

class TestContentFolder {
 public:
  enum class Role { Content, Generated };

  explicit TestContentFolder(Role role = Role::Content) : role_(role) {
    std::string pattern = (std::filesystem::temp_directory_path() / "transformer-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary content folder");
    root_ = pattern;
    if (role_ == Role::Content) {
      Content::SetRoot(root_);
    } else {
      previousGenerated_ = Content::GeneratedRoot();
      Content::SetGeneratedRoot(root_);
    }
  }
  ~TestContentFolder() {
    if (role_ == Role::Content)
      Content::SetRoot({});
    else
      Content::SetGeneratedRoot(previousGenerated_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TestContentFolder(const TestContentFolder&) = delete;
  TestContentFolder& operator=(const TestContentFolder&) = delete;

  /// Writes a file at a content path, making its folders.
  void Write(const std::string& contentPath, const std::string& text) const {
    const std::filesystem::path file = root_ / contentPath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  /// Copies a whole folder (the real content) into this one.
  void CopyFrom(const std::filesystem::path& source) const {
    std::filesystem::copy(source, root_, std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  Role role_;
  std::filesystem::path root_;
  std::filesystem::path previousGenerated_;
};
