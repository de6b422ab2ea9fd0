#pragma once
// What a layer of an animator is playing: a copy, valid for the frame it was asked in.

#include <string_view>

#include "platform/anim/animator_hash.h"

struct AnimatorStateInfo {
  int fullPathHash = 0;   // hash of "Layer.State"
  int shortNameHash = 0;  // hash of "State"
  int tagHash = 0;
  /// Whole part: completed loops (or, for a clip that does not loop, how far past its end);
  /// fraction: progress through the clip. Keeps growing past 1 on a state that does not loop.
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass at speed 1
  float speed = 1;
  bool loop = false;

  /// True for "State" or "Layer.State" naming this state.
  bool IsName(std::string_view name) const {
    const int h = AnimatorHash(name);
    return h != 0 && (h == shortNameHash || h == fullPathHash);
  }
  bool IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash && tagHash != 0; }
  /// False for the empty info of a layer that is not in a transition (GetNextAnimatorStateInfo).
  bool valid() const { return shortNameHash != 0; }
};
