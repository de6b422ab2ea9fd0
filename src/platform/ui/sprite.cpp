/*
 * Reads a whole image file into memory, decodes it to four bytes per pixel and copies the result
 * into a shared Sprite. A failed open, size check or decode adds an error under the content path
 * and yields nullptr, so a sprite is created only once the pixels exist. Registration ties this
 * loader to the three file extensions it handles.
 */
#include "platform/ui/sprite.h"

#include <fstream>
#include <iterator>
#include <limits>

#include "platform/content/asset.h"
#include "platform/content/content_kinds.h"

// The decoder's functions stay private to this file, so no other part of the program can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& file, const std::string& contentPath,
                                   LoadErrors& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.Add(contentPath, "", "cannot open the image file");
    return nullptr;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The decoder takes the length as an int, so a larger size must be refused before the cast
  // below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    errors.Add(contentPath, "", bytes.empty() ? "the image file is empty" : "the image file is too large");
    return nullptr;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // STBI_rgb_alpha makes the output four channels whatever the file holds; `channels` only
  // receives the file's own count.
  stbi_uc* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, STBI_rgb_alpha);
  if (!pixels) {
    errors.Add(contentPath, "", std::string("not a readable PNG or JPEG image (") + stbi_failure_reason() + ")");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->width = width;
  sprite->height = height;
  // Both factors are widened before multiplying, so the byte count is not computed in int; a 2x3
  // image copies 24 bytes.
  sprite->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(pixels);
  return sprite;
}

void RegisterSpriteLoader() {
  Assets::RegisterLoader<Sprite>("sprite", LoadSprite);
  for (const char* extension : {".png", ".jpg", ".jpeg"}) ContentKinds::AddAsset<Sprite>("", extension);
}
