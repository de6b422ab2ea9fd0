/*
 * Accepts a font file by its first four bytes and hands back a Font holding just its path. The
 * outlines are not parsed, so a damaged file with a good signature still loads. Failures are added
 * to the error list and return nullptr.
 */
#include "platform/ui/font.h"

#include <array>
#include <fstream>

#include "platform/content/asset.h"
#include "platform/content/content_kinds.h"

namespace {
// The first four bytes of a font file: TrueType outlines, OpenType with CFF, an old Mac TrueType, a collection.
bool IsFontSignature(const std::array<char, 4>& s) {
  const std::string tag(s.data(), s.size());
  // The explicit length matters: the literal begins with a zero byte and would otherwise make an
  // empty string.
  return tag == std::string("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf";
}
}  // namespace

std::shared_ptr<Font> LoadFont(const std::filesystem::path& file, const std::string& contentPath, LoadErrors& errors) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 4> signature{};
  // A file shorter than four bytes fails here too.
  if (!in || !in.read(signature.data(), signature.size())) {
    errors.Add(contentPath, "", "cannot read the font file");
    return nullptr;
  }
  if (!IsFontSignature(signature)) {
    errors.Add(contentPath, "", "not a TrueType or OpenType font");
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  font->file = file;
  return font;
}

void RegisterFontLoader() {
  Assets::RegisterLoader<Font>("font", LoadFont);
  for (const char* extension : {".ttf", ".otf"}) ContentKinds::AddAsset<Font>("", extension);
}
