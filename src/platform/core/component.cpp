/*
 * Forwards a component's questions to its GameObject and its enabled changes to the World, if both
 * exist.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::RefreshEnabled() {
  if (gameObject_ && gameObject_->world_) gameObject_->world_->RefreshEnabled(*this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before RefreshEnabled, so that selfEnabled() already gives the new value when the state
  // is re-evaluated.
  enabled_ = enabled;
  RefreshEnabled();
}
