/*
 * Finds content files by relative path, first under the content root and then under the generated
 * root, and reads them as text or JSON. ReadJson builds on ReadText, which goes through Resolve,
 * where the path's text is checked before the disk is consulted. A failure is added to LoadErrors
 * and returned as nullopt. The two roots are shared by the whole program, and setting either one
 * clears the asset cache.
 */
#include "platform/content/content_folder.h"

#include <algorithm>

#include "platform/content/asset.h"

namespace {

std::filesystem::path& RootPath() {
  static std::filesystem::path root;
  return root;
}

std::filesystem::path& GeneratedPath() {
#ifdef TRANSFORMER_GENERATED_CONTENT
  static std::filesystem::path root = TRANSFORMER_GENERATED_CONTENT;
#else
  static std::filesystem::path root;
#endif
  return root;
}

// The file under `root` if it is there and, through any links, stays inside `root`.
enum class Lookup { Found, Missing, Outside, Unresolved };
Lookup FindUnder(const std::filesystem::path& root, const std::filesystem::path& relative, std::filesystem::path& file,
                 std::string& problem) {
  std::error_code ec;
  file = root / relative;
  // A directory or a failed status query also counts as missing, which lets the search go on to
  // the next root.
  if (!std::filesystem::is_regular_file(file, ec)) return Lookup::Missing;
  // Root and file are both resolved, so a root that is itself reached through a link still matches
  // its own files.
  const auto realRoot = std::filesystem::weakly_canonical(root, ec);
  const auto real = std::filesystem::weakly_canonical(file, ec);
  if (ec) {
    problem = ec.message();
    return Lookup::Unresolved;
  }
  // Compares whole path components, not characters: with root /data/content, the file
  // /data/content/a.json matches to the root's end, while /data/content2/a.json differs at
  // content2 and is outside.
  const auto [rootEnd, realIt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  return rootEnd == realRoot.end() ? Lookup::Found : Lookup::Outside;
}

}  // namespace

namespace Content {

void SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
  // Assets loaded from the old root would otherwise still be served for the same paths.
  Assets::ClearCache();
}

const std::filesystem::path& Root() { return RootPath(); }

void SetGeneratedRoot(std::filesystem::path root) {
  GeneratedPath() = std::move(root);
  Assets::ClearCache();
}
const std::filesystem::path& GeneratedRoot() { return GeneratedPath(); }

std::optional<std::filesystem::path> Resolve(std::string_view contentPath, LoadErrors& errors) {
  const std::string path(contentPath);
  auto fail = [&](std::string message) -> std::optional<std::filesystem::path> {
    errors.Add(path, "", std::move(message));
    return std::nullopt;
  };
  if (path.empty()) return fail("empty content path");
  // The file system would stop at a NUL and open a different file than the one named.
  if (path.find('\0') != std::string::npos) return fail("a content path may not hold a NUL character");
  // A backslash separates folders on Windows but is an ordinary character elsewhere, so one path
  // could mean different files.
  if (path.find('\\') != std::string::npos) return fail("content paths use '/', not '\\'");
  const std::filesystem::path relative(path);
  // The root name test catches Windows paths such as C:a, which has a drive yet is not absolute.
  if (path.front() == '/' || relative.is_absolute() || relative.has_root_name())
    return fail("content paths are relative to the content folder, not absolute");
  // Only a component that is exactly ".." is refused: "a..b" passes, while "a/../b" fails even
  // though it would stay inside.
  for (const auto& part : relative)
    if (part == "..") return fail("content paths may not leave the content folder (\"..\")");
  if (RootPath().empty() && GeneratedPath().empty()) return fail("no content folder is set");

  std::filesystem::path file;
  std::string problem;
  // The content root comes first, so its file hides a generated one with the same path. Only a
  // missing file moves on to the next root; the other failures end the search.
  for (const std::filesystem::path* root : {&RootPath(), &GeneratedPath()}) {
    if (root->empty()) continue;
    switch (FindUnder(*root, relative, file, problem)) {
      case Lookup::Found:
        return file;
      case Lookup::Outside:
        return fail("the file lies outside the content folder");
      case Lookup::Unresolved:
        return fail("cannot resolve the file: " + problem);
      case Lookup::Missing:
        break;
    }
  }
  return fail("no such file in the content folder");
}

std::optional<std::string> ReadText(std::string_view contentPath, LoadErrors& errors) {
  auto file = Resolve(contentPath, errors);
  if (!file) return std::nullopt;
  return ReadFileText(*file, std::string(contentPath), errors);
}

std::optional<Json> ReadJson(std::string_view contentPath, LoadErrors& errors) {
  auto text = ReadText(contentPath, errors);
  if (!text) return std::nullopt;
  return ParseJson(*text, std::string(contentPath), errors);
}

// Takes a file system path directly, so it skips Resolve and needs no root to be set; errors carry
// that path as their file name.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, LoadErrors& errors) {
  const std::string name = file.string();
  auto text = ReadFileText(file, name, errors);
  if (!text) return std::nullopt;
  return ParseJson(*text, name, errors);
}

}  // namespace Content
