#pragma once
// The components that receive one per-frame hook, kept sorted by (execution order, creation
// order). Changes made while the list is being walked take effect after the walk: a removed
// component is skipped at once, an added one joins for the next walk.

#include <cstdint>
#include <vector>

class Component;

class TickList {
 public:
  void Add(Component* component);
  void Remove(Component* component);

  /// Calls fn(component) for each member, in order.
  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Component* c = items_[i]) fn(c);
    }
    if (--walking_ == 0) Settle();
  }

  std::size_t size() const { return items_.size() - holes_ + pending_.size(); }

  /// The order hooks run in: by the type's execution order, then by creation.
  static bool Before(const Component* a, const Component* b);

 private:
  void Settle();

  std::vector<Component*> items_;
  std::vector<Component*> pending_;
  std::size_t holes_ = 0;
  int walking_ = 0;
};
