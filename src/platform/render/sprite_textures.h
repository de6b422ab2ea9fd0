#pragma once
// UI sprites as GPU textures: uploaded the first time a sprite is drawn, freed once nothing in
// the game holds the sprite any more.

#include <cstdint>
#include <memory>
#include <unordered_map>

struct Sprite;

class SpriteTextures {
 public:
  SpriteTextures() = default;
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  /// The texture of a sprite (0 for an empty one).
  std::uint32_t Get(const std::shared_ptr<const Sprite>& sprite);
  /// Frees the textures of sprites nobody holds.
  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    std::uint32_t texture = 0;
  };
  std::unordered_map<const Sprite*, Entry> entries_;
};
