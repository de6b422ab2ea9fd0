/*
 * Creates render textures from sizes given in code or from a JSON file. The two ways treat bad
 * values differently: the constructor quietly brings them into range, while Load reports each one
 * and returns null, so a texture loaded from a file has exactly the size written there.
 */
#include "platform/fx/render_texture.h"

#include <algorithm>

#include "platform/content/codec.h"
#include "platform/content/content_folder.h"
#include "platform/content/context.h"

namespace {
constexpr int kLargest = 8192;

// Rounds down to a supported depth: 32 gives 24, 20 gives 16 and 8 gives 0.
int ValidDepth(int bits) { return bits >= 24 ? 24 : bits >= 16 ? 16 : 0; }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::clamp(width, 1, kLargest)), height_(std::clamp(height, 1, kLargest)), depth_(ValidDepth(depthBits)) {}

std::shared_ptr<RenderTexture> RenderTexture::Load(const std::filesystem::path&, const std::string& contentPath,
                                                   LoadErrors& errors) {
  std::optional<Json> json = Content::ReadJson(contentPath, errors);
  if (!json) return nullptr;
  if (!json->is_object()) {
    errors.Add(contentPath, "", "a render texture file holds an object");
    return nullptr;
  }
  // The list may already hold errors from other files, so only growth past this count fails the
  // load.
  const std::size_t before = errors.size();
  ReadContext ctx(contentPath, errors);
  int width = 0, height = 0, depth = 24;
  auto size = [&](const Json& value, int& out) {
    // The range is checked only if the codec added no error, so one bad value isn't reported
    // twice.
    const std::size_t read = errors.size();
    Codec<int>::Read(value, out, ctx);
    if (errors.size() == read && (out < 1 || out > kLargest)) ctx.Error("expected a size from 1 to " + std::to_string(kLargest) + " pixels");
  };
  for (const auto& [key, value] : json->items()) {
    auto scope = ctx.Enter(key);
    if (key == "width") size(value, width);
    else if (key == "height") size(value, height);
    else if (key == "depth") {
      const std::size_t read = errors.size();
      Codec<int>::Read(value, depth, ctx);
      if (errors.size() == read && depth != 0 && depth != 16 && depth != 24) ctx.Error("expected a depth of 0, 16 or 24 bits");
    } else {
      ctx.Error("unknown key (a render texture has \"width\", \"height\" and \"depth\")");
    }
  }
  if (!json->contains("width")) errors.Add(contentPath, "", "missing \"width\"");
  if (!json->contains("height")) errors.Add(contentPath, "", "missing \"height\"");
  // Checked at the end, so that one load reports all the bad keys together.
  if (errors.size() != before) return nullptr;
  return std::make_shared<RenderTexture>(width, height, depth);
}
