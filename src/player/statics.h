#pragma once
// Statics: the names several parts of the game share, in one place: virtual input names, the
// player's and enemies' tags, the ray-cast mask of the ragdoll hit colliders and the animation
// parameter identifiers (the engine's name hashes, so per-frame calls can skip strings).
//   if (hit.collider->CompareTag(Statics::player)) ...
//   Physics::Raycast(origin, direction, hit, range, Statics::bodyLayer());

#include <string_view>

#include "platform/anim/animator_hash.h"
#include "platform/core/layers.h"

struct Statics {
  // --- virtual input ---
  static constexpr std::string_view Horizontal = "Horizontal";
  static constexpr std::string_view Vertical = "Vertical";
  static constexpr std::string_view Jump = "Jump";
  static constexpr std::string_view attackInput = "Fire1";

  // --- tags ---
  static constexpr std::string_view player = "Player";
  static constexpr std::string_view enemy = "Enemy";

  /// The single layer "Ragdoll" as a mask; read from the layer table when asked, so it follows
  /// content/layers.json (empty while no layer has that name).
  static LayerMask bodyLayer();

  // --- animation parameters ---
  static constexpr int horizontal = AnimatorHash("horizontal");
  static constexpr int vertical = AnimatorHash("vertical");
  static constexpr int special = AnimatorHash("special");
  static constexpr int specialType = AnimatorHash("specialType");
  static constexpr int onLocomotion = AnimatorHash("onLocomotion");
  static constexpr int jumpType = AnimatorHash("jumpType");
  static constexpr int jump = AnimatorHash("jump");
  static constexpr int onAir = AnimatorHash("onAir");
  static constexpr int mirrorJump = AnimatorHash("mirrorJump");
  static constexpr int scaling = AnimatorHash("scaling");
  static constexpr int airTime = AnimatorHash("airTime");
  static constexpr int attack = AnimatorHash("attack");
  static constexpr int onCombat = AnimatorHash("onCombat");
  static constexpr int isDead = AnimatorHash("isDead");
  static constexpr int hitReaction = AnimatorHash("TriggerReaction");
  static constexpr int interaction = AnimatorHash("interact");
  static constexpr int hasHammer = AnimatorHash("hasHammer");
  static constexpr int footSteps = AnimatorHash("footSteps");

  /// The special move's animation value for move `i` (the same number).
  static constexpr int GetSpecialType(int i) { return i; }
};
