#pragma once
// Runs the routines and the delayed/repeating method calls of every script, once per frame after
// Update (frame order step 4). Owners are held by Ref, so a destroyed owner's work simply ends.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/time/routine.h"

class Component;

/// Identifies a member function for Invoke/CancelInvoke (and the registry's named methods):
/// the bytes of the member pointer plus the class it belongs to.
struct MethodKey {
  std::array<unsigned char, 16> bytes{};
  const void* owner = nullptr;  // address of a per-class tag
  friend bool operator==(const MethodKey&, const MethodKey&) = default;
  bool empty() const { return owner == nullptr; }

  template <class T, class M>
  static MethodKey Of(M T::*member) {
    static_assert(sizeof(member) <= sizeof(std::array<unsigned char, 16>), "member pointer too large");
    static const char tag = 0;
    MethodKey key;
    std::memcpy(key.bytes.data(), &member, sizeof(member));
    key.owner = &tag;
    return key;
  }
};

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // --- routines ---
  /// Runs the routine up to its first wait and keeps it if it has not finished.
  Coroutine Start(Component* owner, Routine routine);
  void Stop(Coroutine coroutine);
  void StopAll(const Component* owner);
  bool IsRunning(Coroutine coroutine) const;
  std::size_t routineCount() const { return routines_.size(); }

  // --- invokes ---
  /// Calls `call` after `delay` seconds of game time, then every `period` seconds if period > 0.
  void AddInvoke(Component* owner, MethodKey key, std::string name, std::function<void()> call, float delay,
                 float period);
  /// Cancels the owner's invokes of that method (by key or by name; both empty: all of them).
  void CancelInvoke(const Component* owner, const MethodKey& key, std::string_view name);
  bool IsInvoking(const Component* owner, const MethodKey& key, std::string_view name) const;

  /// Frame order step 4: resumes the routines whose wait is over, then runs due invokes.
  void Tick();
  /// Drops everything (the engine is shutting down).
  void Clear();

 private:
  struct RoutineEntry {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerKey;  // for StopAll on an owner being destroyed
    Routine::Handle root;
    std::unique_ptr<RoutineStack> stack;
  };
  struct InvokeEntry {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerKey;
    MethodKey key;
    std::string name;
    std::function<void()> call;
    double due;
    float period;
    bool cancelled = false;
  };

  static bool IsDue(const RoutineWait& wait);
  void Resume(RoutineEntry& entry);
  void DropFinished();
  void Halt(RoutineEntry& entry);
  static bool Matches(const InvokeEntry& e, const Component* owner, const MethodKey& key, std::string_view name);

  std::vector<RoutineEntry> routines_;
  std::vector<InvokeEntry> invokes_;
  std::uint64_t nextId_ = 1;
  bool ticking_ = false;
  std::vector<std::uint64_t> running_;  // routines being resumed right now, innermost last
};
