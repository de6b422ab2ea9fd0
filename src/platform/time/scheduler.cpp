#include "platform/time/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

// The shortest repeat period: keeps a repeating invoke from running without end in one frame.
static constexpr float kShortestPeriod = 1e-4f;

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type> self) {
  RoutineStack& stack = *promise->stack;
  stack.leaf = self;
  stack.wait = std::move(wait);
  stack.wait.frame = Time::frameCount();
  if (stack.wait.kind == RoutineWait::Kind::GameTime) stack.wait.until += Time::timeAsDouble();
  if (stack.wait.kind == RoutineWait::Kind::RealTime) stack.wait.until += Time::unscaledTimeAsDouble();
}

Routine::promise_type::WaitAwaiter Routine::promise_type::Suspend(RoutineWait::Kind kind, double seconds,
                                                                  std::function<bool()> predicate,
                                                                  std::shared_ptr<AsyncOperationState> op) {
  RoutineWait wait;
  wait.kind = kind;
  wait.until = seconds;
  wait.predicate = std::move(predicate);
  wait.operation = std::move(op);
  return WaitAwaiter{this, std::move(wait)};
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  // Destroying a routine frame may run destructors of its locals; take the list first.
  std::vector<RoutineEntry> routines;
  routines.swap(routines_);
  for (RoutineEntry& e : routines)
    if (e.root) e.root.destroy();
  invokes_.clear();
}

Coroutine Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  RoutineEntry entry;
  entry.id = nextId_++;
  entry.owner = owner;
  entry.ownerKey = owner;
  entry.root = routine.Release();
  entry.stack = std::make_unique<RoutineStack>();
  entry.root.promise().stack = entry.stack.get();
  entry.stack->leaf = entry.root;
  const std::uint64_t id = entry.id;
  routines_.push_back(std::move(entry));
  // Runs synchronously up to the first wait. The entry may move while it runs (a routine that
  // starts another), so find it again by id.
  auto find = [&]() -> RoutineEntry* {
    for (auto& e : routines_)
      if (e.id == id) return &e;
    return nullptr;
  };
  if (RoutineEntry* e = find()) Resume(*e);
  if (RoutineEntry* e = find(); e && e->stack->finished) {
    e->root.destroy();
    e->root = {};
    if (!ticking_) DropFinished();
    return {};
  }
  return find() ? Coroutine{id} : Coroutine{};
}

void Scheduler::Resume(RoutineEntry& entry) {
  RoutineStack* stack = entry.stack.get();
  Routine::Handle root = entry.root;
  stack->wait = {};
  running_.push_back(entry.id);
  stack->leaf.resume();
  running_.pop_back();
  if (root.done()) {
    stack->finished = true;
    if (root.promise().error) {
      try {
        std::rethrow_exception(root.promise().error);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("a routine stopped on an error: ") + e.what());
      } catch (...) {
        Debug::LogError("a routine stopped on an unknown error");
      }
    }
  }
}

void Scheduler::Stop(Coroutine coroutine) {
  for (RoutineEntry& e : routines_)
    if (e.id == coroutine.id) Halt(e);
  if (!ticking_) DropFinished();
}

void Scheduler::StopAll(const Component* owner) {
  for (RoutineEntry& e : routines_)
    if (e.ownerKey == owner) Halt(e);
  if (!ticking_) DropFinished();
}

void Scheduler::Halt(RoutineEntry& e) {
  if (!e.root) return;
  e.stack->finished = true;
  // A routine that stops itself (or deactivates its own object) is still on the call stack: its
  // frame is destroyed once it has suspended.
  if (std::find(running_.begin(), running_.end(), e.id) != running_.end()) return;
  Routine::Handle root = std::exchange(e.root, {});
  root.destroy();
}

bool Scheduler::IsRunning(Coroutine coroutine) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const RoutineEntry& e) { return e.id == coroutine.id && e.root && !e.stack->finished; });
}

bool Scheduler::IsDue(const RoutineWait& wait) {
  if (Time::frameCount() <= wait.frame) return false;  // never twice in the frame it waited in
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameTime:
      return Time::timeAsDouble() + Time::kTolerance >= wait.until;
    case RoutineWait::Kind::RealTime:
      return Time::unscaledTimeAsDouble() + Time::kTolerance >= wait.until;
    case RoutineWait::Kind::Until:
      return !wait.predicate || wait.predicate();
    case RoutineWait::Kind::While:
      return !wait.predicate || !wait.predicate();
    case RoutineWait::Kind::Async:
      return !wait.operation || wait.operation->isDone.load();
  }
  return true;
}

void Scheduler::DropFinished() {
  if (!running_.empty()) return;  // a routine is on the call stack; drop after it suspends
  std::erase_if(routines_, [](const RoutineEntry& e) {
    if (e.root && !e.stack->finished) return false;
    if (e.root) e.root.destroy();
    return true;
  });
}

void Scheduler::Tick() {
  ticking_ = true;
  // Routines started during this pass have already run to their first wait; they wait for the next frame.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineEntry* e = &routines_[i];
    if (!e->root || e->stack->finished) continue;
    if (!e->owner) {  // the owner was destroyed without stopping it
      e->stack->finished = true;
      continue;
    }
    if (!IsDue(e->stack->wait)) continue;
    const std::uint64_t id = e->id;
    Resume(*e);
    // Resume may have started routines (the vector may have moved): find it again.
    for (RoutineEntry& again : routines_)
      if (again.id == id && again.stack->finished && again.root) {
        again.root.destroy();
        again.root = {};
      }
  }
  ticking_ = false;
  DropFinished();

  // Due invokes, earliest first, then in the order they were made. A repeating invoke whose
  // period is shorter than the frame runs as many times as its period fits.
  const double now = Time::timeAsDouble();
  for (;;) {
    auto next = invokes_.end();
    for (auto it = invokes_.begin(); it != invokes_.end(); ++it) {
      if (it->cancelled || !it->owner || it->due > now + Time::kTolerance) continue;
      if (next == invokes_.end() || it->due < next->due || (it->due == next->due && it->id < next->id)) next = it;
    }
    if (next == invokes_.end()) break;
    std::function<void()> call = next->call;
    if (next->period > 0) {
      next->due += next->period;
    } else {
      next->cancelled = true;
    }
    call();  // may add or cancel invokes
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.owner; });
}

void Scheduler::AddInvoke(Component* owner, MethodKey key, std::string name, std::function<void()> call, float delay,
                          float period) {
  InvokeEntry e;
  e.id = nextId_++;
  e.owner = owner;
  e.ownerKey = owner;
  e.key = key;
  e.name = std::move(name);
  e.call = std::move(call);
  e.due = Time::timeAsDouble() + std::max(delay, 0.0f);
  e.period = period > 0 ? std::max(period, kShortestPeriod) : period;
  invokes_.push_back(std::move(e));
}

bool Scheduler::Matches(const InvokeEntry& e, const Component* owner, const MethodKey& key, std::string_view name) {
  if (e.ownerKey != owner || e.cancelled) return false;
  if (key.empty() && name.empty()) return true;
  return (!key.empty() && e.key == key) || (!name.empty() && e.name == name);
}

void Scheduler::CancelInvoke(const Component* owner, const MethodKey& key, std::string_view name) {
  for (InvokeEntry& e : invokes_)
    if (Matches(e, owner, key, name)) e.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const MethodKey& key, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeEntry& e) { return Matches(e, owner, key, name) && e.owner; });
}
