#include "platform/content/content_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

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
  if (!std::filesystem::is_regular_file(file, ec)) return Lookup::Missing;
  const auto realRoot = std::filesystem::weakly_canonical(root, ec);
  const auto real = std::filesystem::weakly_canonical(file, ec);
  if (ec) {
    problem = ec.message();
    return Lookup::Unresolved;
  }
  const auto [rootEnd, realIt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  return rootEnd == realRoot.end() ? Lookup::Found : Lookup::Outside;
}

// Line and column (both from 1) of a byte offset, for syntax errors.
std::pair<std::size_t, std::size_t> LineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The part of a parse error after nlohmann's "[json.exception...] parse error at ...: " prefix.
std::string ParseReason(const std::string& what) {
  const std::size_t colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, const std::string& name, LoadErrors& errors) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    errors.Add(name, "", "cannot read the file");
    return std::nullopt;
  }
  return text.str();
}

std::optional<Json> ParseJson(const std::string& text, const std::string& name, LoadErrors& errors) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // nlohmann reports the byte after the offending one; point at the offending one.
    const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    const auto [line, column] = LineAndColumn(text, byte);
    errors.Add(name, "",
               "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                   ParseReason(e.what()));
    return std::nullopt;
  }
}

}  // namespace

namespace Content {

void SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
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
  if (path.find('\\') != std::string::npos) return fail("content paths use '/', not '\\'");
  const std::filesystem::path relative(path);
  if (path.front() == '/' || relative.is_absolute() || relative.has_root_name())
    return fail("content paths are relative to the content folder, not absolute");
  for (const auto& part : relative)
    if (part == "..") return fail("content paths may not leave the content folder (\"..\")");
  if (RootPath().empty() && GeneratedPath().empty()) return fail("no content folder is set");

  std::filesystem::path file;
  std::string problem;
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
  return ReadWholeFile(*file, std::string(contentPath), errors);
}

std::optional<Json> ReadJson(std::string_view contentPath, LoadErrors& errors) {
  auto text = ReadText(contentPath, errors);
  if (!text) return std::nullopt;
  return ParseJson(*text, std::string(contentPath), errors);
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, LoadErrors& errors) {
  const std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    errors.Add(name, "", std::filesystem::exists(file, ec) ? "not a file" : "no such file");
    return std::nullopt;
  }
  auto text = ReadWholeFile(file, name, errors);
  if (!text) return std::nullopt;
  return ParseJson(*text, name, errors);
}

}  // namespace Content
