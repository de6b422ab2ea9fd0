/*
 * Linear searches over a controller's lists by name hash, and a walk that gathers its clips. On
 * equal hashes the first entry wins, and -1 means no match.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

int AnimatorLayer::FindState(int hash) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(int hash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(int hash) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

std::vector<const AnimationClip*> AnimatorController::Clips() const {
  std::vector<const AnimationClip*> clips;
  auto add = [&](const std::shared_ptr<const AnimationClip>& clip) {
    // An empty state adds nothing, and a clip shared by two states is listed once, at its first
    // use. The raw pointers own nothing, so they need the controller to stay alive.
    if (clip && std::find(clips.begin(), clips.end(), clip.get()) == clips.end()) clips.push_back(clip.get());
  };
  for (const AnimatorLayer& layer : layers)
    for (const AnimatorState& state : layer.states) {
      add(state.clip);
      if (state.blendTree)
        for (const BlendTreeChild& child : state.blendTree->children) add(child.clip);
    }
  return clips;
}
