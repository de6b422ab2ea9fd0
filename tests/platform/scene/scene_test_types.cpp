/*
 * Registers the test components for scene files and runs the gate: a Gate under construction
 * blocks on class-wide state until another thread releases a permit or opens it.
 */
#include "scene_test_types.h"

#include <chrono>

#include "platform/content/engine_types.h"

void Tracker::Describe(Fields<Tracker>& f) {
  f.Field("id", &Tracker::id);
  f.Field("peer", &Tracker::peer);
}

Gate::Gate() {
  std::unique_lock lock(mutex_);
  // After five seconds this gives up and construction goes on without a permit.
  changed_.wait_for(lock, std::chrono::seconds(5), [] { return !closed_ || permits_ > 0; });
  if (permits_ > 0) --permits_;
}

void Gate::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  permits_ = 0;
}

void Gate::Release(int count) {
  {
    std::lock_guard lock(mutex_);
    permits_ += count;
  }
  changed_.notify_all();
}

void Gate::Open() {
  {
    std::lock_guard lock(mutex_);
    closed_ = false;
  }
  changed_.notify_all();
}

void RegisterSceneTestTypes() {
  RegisterEngineTypes();
  Registry::Global().Component<Tracker>("Tracker");
  Registry::Global().Component<Gate>("Gate");
}
