#pragma once
// Resumable routines (C++20 coroutines) for timed sequences:
//   Routine LevelManager::StartGamePlay() {
//     co_await WaitForSeconds(Levels[Current - 1].time);
//     ShowInstruction(...);
//   }
//   StartCoroutine(StartGamePlay());
// A routine runs synchronously up to its first wait. It may co_await another Routine (it resumes
// when that one ends). The Scheduler (scheduler.h) resumes waiting routines once per frame, after
// Update; routines of a script stop when its object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

struct AsyncOperationState;

/// Wait this many seconds of scaled game time (stands still while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
/// Wait this many real seconds, also while paused.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
/// Wait until the next frame (resumes after that frame's Update).
struct NextFrame {};
/// Wait until the predicate is true (checked once per frame, after Update).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
/// Wait while the predicate is true.
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

/// What a suspended routine waits for; read by the scheduler.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, Until, While, Async };
  Kind kind = Kind::None;
  double until = 0;  // GameTime / RealTime: the time to resume at
  long frame = 0;    // the frame in which the routine suspended; never resumed in that same frame
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperationState> operation;
};

/// Shared by a routine and the routines it awaits: which frame is innermost and what it waits for.
struct RoutineStack {
  std::coroutine_handle<> leaf;
  RoutineWait wait;
  bool finished = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineStack* stack = nullptr;          // set when started (or when awaited by a parent)
    std::coroutine_handle<> continuation;   // the routine that awaits this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
          promise_type& p = self.promise();
          if (p.continuation) {
            p.stack->leaf = p.continuation;
            return p.continuation;
          }
          p.stack->finished = true;
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // The waits a routine can co_await.
    auto await_transform(WaitForSeconds w) { return Suspend(RoutineWait::Kind::GameTime, w.seconds); }
    auto await_transform(WaitForSecondsRealtime w) { return Suspend(RoutineWait::Kind::RealTime, w.seconds); }
    auto await_transform(NextFrame) { return Suspend(RoutineWait::Kind::NextFrame, 0); }
    auto await_transform(WaitUntil w) { return Suspend(RoutineWait::Kind::Until, 0, std::move(w.predicate)); }
    auto await_transform(WaitWhile w) { return Suspend(RoutineWait::Kind::While, 0, std::move(w.predicate)); }
    auto await_transform(const std::shared_ptr<AsyncOperationState>& op) {
      return Suspend(RoutineWait::Kind::Async, 0, {}, op);
    }
    /// Awaiting another routine: it starts now and this one resumes when it ends.
    auto await_transform(Routine&& child);

    struct WaitAwaiter {
      promise_type* promise;
      RoutineWait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> self);
      void await_resume() const noexcept {}
    };
    WaitAwaiter Suspend(RoutineWait::Kind kind, double seconds, std::function<bool()> predicate = {},
                        std::shared_ptr<AsyncOperationState> op = {});
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline auto Routine::promise_type::await_transform(Routine&& child) {
  struct ChildAwaiter {
    Routine child;
    promise_type* parent;
    bool await_ready() const noexcept { return !child.valid() || child.handle().done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) {
      promise_type& c = child.handle().promise();
      c.stack = parent->stack;
      c.continuation = self;
      parent->stack->leaf = child.handle();
      return child.handle();  // run the child synchronously up to its first wait
    }
    void await_resume() {
      if (child.valid() && child.handle().promise().error) std::rethrow_exception(child.handle().promise().error);
    }
  };
  return ChildAwaiter{std::move(child), this};
}

/// A started routine, for StopCoroutine. Empty when the routine could not start.
struct Coroutine {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const Coroutine&, const Coroutine&) = default;
};
