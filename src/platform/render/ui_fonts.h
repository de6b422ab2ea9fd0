#pragma once
// The faces UI text is drawn in, baked into Dear ImGui's font atlas at a few sizes (each text
// uses the nearest size at or above its own, scaled down). The default face is DejaVu Sans;
// a Text may name another font file, baked the first time it is drawn. A file the font reader
// cannot use is reported once and the default face stands in.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

struct ImFont;
struct ImFontAtlas;

class UiFonts {
 public:
  /// Bakes the default face (falling back on ImGui's own when the file cannot be used).
  UiFonts(ImFontAtlas& atlas, const std::filesystem::path& defaultFace);

  /// Bakes `file` if it is new; true when the atlas changed (its texture must be made again).
  /// Call outside an ImGui frame.
  bool Add(const std::filesystem::path& file);
  /// The baked face of `file` ("" or unknown: the default) nearest `pixels` from above.
  ImFont* Face(const std::filesystem::path& file, float pixels) const;

 private:
  static constexpr std::array<float, 3> kSizes{18.0f, 36.0f, 72.0f};
  using Sizes = std::array<ImFont*, kSizes.size()>;
  bool Bake(const std::filesystem::path& file, Sizes& out);

  ImFontAtlas& atlas_;
  Sizes default_{};
  std::map<std::filesystem::path, Sizes> faces_;  // a null entry: a file that could not be used
  std::vector<std::unique_ptr<std::vector<unsigned char>>> fileData_;  // the atlas reads them when it rebuilds
};
