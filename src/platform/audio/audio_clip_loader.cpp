// The sound clip loader: content folder first, then the build's generated sounds.

#include <algorithm>
#include <system_error>

#include "platform/audio/audio_clip.h"
#include "platform/content/content_folder.h"

namespace {

std::filesystem::path& GeneratedRoot() {
#ifdef TRANSFORMER_GENERATED_CONTENT
  static std::filesystem::path root = TRANSFORMER_GENERATED_CONTENT;
#else
  static std::filesystem::path root;
#endif
  return root;
}

// The generated file behind a content path that the content folder already accepted as a path
// (relative, no ".."), kept inside the generated root even through links.
std::optional<std::filesystem::path> ResolveGenerated(std::string_view contentPath) {
  const std::filesystem::path& root = GeneratedRoot();
  if (root.empty()) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path file = root / std::filesystem::path(contentPath);
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto realRoot = std::filesystem::weakly_canonical(root, ec);
  const auto real = std::filesystem::weakly_canonical(file, ec);
  if (ec) return std::nullopt;
  const auto [rootEnd, realIt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  if (rootEnd != realRoot.end()) return std::nullopt;
  return file;
}

// A path the content folder refused for its form (absolute, "..", '\\') is refused here too.
bool WellFormed(std::string_view contentPath) {
  if (contentPath.empty() || contentPath.front() == '/' || contentPath.find('\\') != std::string_view::npos)
    return false;
  const std::filesystem::path relative(contentPath);
  if (relative.is_absolute() || relative.has_root_name()) return false;
  return std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace

namespace Audio {

const std::filesystem::path& GeneratedContentRoot() { return GeneratedRoot(); }
void SetGeneratedContentRoot(std::filesystem::path root) { GeneratedRoot() = std::move(root); }

void RegisterClipLoader() {
  Assets::RegisterLoader<AudioClip>("sound clip", &AudioClip::Decode);
}

}  // namespace Audio

namespace Assets {

template <>
std::shared_ptr<AudioClip> Load<AudioClip>(std::string_view contentPath, LoadErrors& errors) {
  const std::string path(contentPath);
  if (auto cached = FindCached(typeid(AudioClip), path)) return std::static_pointer_cast<AudioClip>(cached);
  if (!AssetLoaders<AudioClip>::loader) {
    errors.Add(path, "", "no loader for sound clip files");
    return nullptr;
  }
  LoadErrors notInContent;
  std::optional<std::filesystem::path> file = Content::Resolve(path, notInContent);
  if (!file && WellFormed(path)) file = ResolveGenerated(path);
  if (!file) {
    const bool looked = !GeneratedRoot().empty() && WellFormed(path);
    for (LoadError e : notInContent.all()) {
      if (looked) e.message += "; not among the generated sounds in " + GeneratedRoot().string() + " either";
      errors.Add(std::move(e));
    }
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip = AssetLoaders<AudioClip>::loader(*file, path, errors);
  if (!clip) return nullptr;
  return std::static_pointer_cast<AudioClip>(Store(typeid(AudioClip), path, clip));
}

}  // namespace Assets
