#pragma once
// Static multicast events: Event<Args...> with Add(owner, &T::Handler), Remove(owner, &T::Handler)
// and Invoke(args...). A handler may add or remove handlers while the event runs: one removed
// during the call is not called any more, one added is called from the next Invoke on. A handler
// whose owner is a scene object that has been destroyed is dropped, never called.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/time/scheduler.h"

template <class... Args>
class Event {
 public:
  template <class T>
  void Add(T* owner, void (T::*handler)(Args...)) {
    Entry e;
    e.owner = owner;
    e.key = MethodKey::Of(handler);
    // An owner that is a scene object (also one subscribed through an interface it implements)
    // is watched, so its handler is dropped when it is destroyed.
    if constexpr (std::is_base_of_v<Object, T>) {
      e.life = Lifeline::Acquire(owner->lifeline());
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (const auto* object = dynamic_cast<const Object*>(owner)) e.life = Lifeline::Acquire(object->lifeline());
    }
    e.call = [owner, handler](Args... args) { (owner->*handler)(args...); };
    entries_.push_back(std::move(e));
  }
  /// Adds a free handler; `owner` only identifies it for Remove.
  void Add(const void* owner, std::function<void(Args...)> handler) {
    Entry e;
    e.owner = owner;
    e.call = std::move(handler);
    entries_.push_back(std::move(e));
  }
  template <class T>
  void Remove(T* owner, void (T::*handler)(Args...)) {
    RemoveWhere([&](const Entry& e) { return e.owner == owner && e.key == MethodKey::Of(handler); });
  }
  /// Removes every handler of that owner.
  void RemoveAll(const void* owner) {
    RemoveWhere([&](const Entry& e) { return e.owner == owner; });
  }
  void Clear() {
    RemoveWhere([](const Entry&) { return true; });
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t count = entries_.size();  // handlers added during the call wait for the next one
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.removed) continue;
      if (e.life && !e.life->target) {
        e.removed = true;
        continue;
      }
      auto call = e.call;  // the entry may move if a handler adds another
      call(args...);
    }
    if (--depth_ == 0) Compact();
  }

  std::size_t handlerCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
      return !e.removed && !(e.life && !e.life->target);
    }));
  }

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    for (Entry& e : entries_) Lifeline::Release(e.life);
  }

 private:
  struct Entry {
    const void* owner = nullptr;
    MethodKey key;
    Lifeline* life = nullptr;
    std::function<void(Args...)> call;
    bool removed = false;
  };

  template <class Pred>
  void RemoveWhere(Pred pred) {
    for (Entry& e : entries_)
      if (!e.removed && pred(e)) e.removed = true;
    if (depth_ == 0) Compact();
  }
  void Compact() {
    auto end = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
      const bool drop = e.removed || (e.life && !e.life->target);
      if (drop) {
        Lifeline::Release(e.life);
        e.life = nullptr;
      }
      return drop;
    });
    entries_.erase(end, entries_.end());
  }

  std::vector<Entry> entries_;
  int depth_ = 0;
};
