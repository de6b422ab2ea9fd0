/*
 * Caches one texture per sprite, keyed by the sprite's address and checked through a weak pointer,
 * so the cache does not keep sprites alive. Each call here, the destructor included, may issue GL
 * commands and so needs the context current.
 */
#include "platform/render/sprite_textures.h"

#include <epoxy/gl.h>

#include "platform/render/gl_setup.h"

#include "platform/ui/sprite.h"

SpriteTextures::~SpriteTextures() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
}

std::uint32_t SpriteTextures::Get(const std::shared_ptr<const Sprite>& sprite) {
  // The size test keeps the upload from reading past the end of the pixel data.
  if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
      sprite->rgba.size() < static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4)
    return 0;
  auto [it, added] = entries_.try_emplace(sprite.get());
  Entry& entry = it->second;
  if (!added && entry.sprite.lock() == sprite) return entry.texture;
  // New, or another sprite now lives where a freed one was.
  entry.sprite = sprite;
  // A reused address keeps its old texture name; only the image in it is replaced.
  if (!entry.texture) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sprite->rgba.data());
  SmoothClampedTexture();
  glBindTexture(GL_TEXTURE_2D, 0);
  return entry.texture;
}

void SpriteTextures::DropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.sprite.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}
