/*
 * Bakes font files into an ImGui atlas at a few fixed sizes and picks one of them for a requested
 * pixel height. The constructor and Add read a file, have it checked, then bake it; Face only
 * looks up what they stored. The file bytes stay in fileData_ for as long as the atlas may read
 * them.
 */
#include "platform/render/ui_fonts.h"

#include <imgui.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/render/font_check.h"

namespace {

std::unique_ptr<std::vector<unsigned char>> ReadFontFile(const std::filesystem::path& file, std::string& problem) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "cannot be read";
    return nullptr;
  }
  auto data = std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // ImGui stops the program on a face it cannot parse and its rasteriser trusts every offset in
  // the file, so each face is checked here first.
  if (!CheckTrueTypeFont(*data, problem)) return nullptr;
  return data;
}

}  // namespace

UiFonts::UiFonts(ImFontAtlas& atlas, const std::filesystem::path& defaultFace) : atlas_(atlas) {
  if (!Bake(defaultFace, default_)) {
    Debug::LogWarning("UI text: the default face " + defaultFace.string() + " cannot be used; texts use ImGui's own");
    ImFontConfig config;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      config.SizePixels = kSizes[i];
      default_[i] = atlas_.AddFontDefault(&config);
    }
  }
}

bool UiFonts::Bake(const std::filesystem::path& file, Sizes& out) {
  std::string problem;
  auto data = ReadFontFile(file, problem);
  if (!data) {
    Debug::LogError("UI text: font " + file.string() + " " + problem);
    return false;
  }
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    ImFontConfig config;
    // All sizes share one buffer, so the atlas must not own it: it would free the same memory once
    // per size.
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = 2;
    out[i] = atlas_.AddFontFromMemoryTTF(data->data(), static_cast<int>(data->size()), kSizes[i], &config,
                                         atlas_.GetGlyphRangesDefault());
  }
  // Moving the pointer leaves the bytes where they are, so the addresses given to the atlas stay
  // valid as fileData_ grows.
  fileData_.push_back(std::move(data));
  return true;
}

bool UiFonts::Add(const std::filesystem::path& file) {
  if (file.empty() || faces_.contains(file)) return false;
  Sizes sizes{};
  const bool baked = Bake(file, sizes);
  // A failed file is stored with null fonts, so a later Add returns early instead of reading and
  // logging it again.
  faces_[file] = baked ? sizes : Sizes{};
  return baked;
}

ImFont* UiFonts::Face(const std::filesystem::path& file, float pixels) const {
  const Sizes* sizes = &default_;
  if (!file.empty())
    if (auto it = faces_.find(file); it != faces_.end() && it->second[0]) sizes = &it->second;
  // 20 px takes the 36 px bake; anything above 72 px takes the 72 px one, scaled up.
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    if (kSizes[i] >= pixels) return (*sizes)[i];
  return sizes->back();
}
