/*
 * Gives the fuzz targets one private content folder: the first FuzzContentRoot call builds a
 * static ContentCopy, and later calls only return its path.
 */
#include "fuzz_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/register_types.h"
#include "platform/content/content_folder.h"
#include "platform/content/layers_file.h"
#include "platform/core/log.h"

namespace {

struct ContentCopy {
  std::filesystem::path root;

  ContentCopy() {
    std::string pattern = (std::filesystem::temp_directory_path() / "transformer-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so afterwards pattern holds the real folder's name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    // One level down, so that parent_path() is private to this process too: targets can put files
    // beside the content, and the destructor removes both.
    root = std::filesystem::path(pattern) / "content";
    std::filesystem::copy(TRANSFORMER_SOURCE_CONTENT, root, std::filesystem::copy_options::recursive);
    Debug::SetConsoleOutput(false);
    RegisterAllTypes();
    Content::SetRoot(root);
    LoadErrors errors;
    if (!LoadLayers(errors)) throw std::runtime_error("the game's layers do not load: " + errors.ToString());
  }
  ~ContentCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(root.parent_path(), ignored);
  }
};

}  // namespace

const std::filesystem::path& FuzzContentRoot() {
  static const ContentCopy copy;
  return copy.root;
}

void WriteFuzzFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
