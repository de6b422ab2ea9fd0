/*
 * Keeps the components in a sorted vector that can change while ForEach walks it. During a walk,
 * removals leave null holes and additions wait in a second list; the end of the outermost walk
 * settles both.
 */
#include "platform/core/tick_list.h"

#include <algorithm>

#include "platform/core/component.h"

bool TickList::Before(const Component* a, const Component* b) {
  const int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : a->order() < b->order();
}

void TickList::Add(Component* component) {
  if (walking_ > 0) {
    pending_.push_back(component);
    return;
  }
  items_.insert(std::upper_bound(items_.begin(), items_.end(), component, Before), component);
}

void TickList::Remove(Component* component) {
  // A component added during the current walk is not among the items yet, so dropping it here is
  // enough.
  auto pending = std::find(pending_.begin(), pending_.end(), component);
  if (pending != pending_.end()) {
    pending_.erase(pending);
    return;
  }
  // Holes make the range unsorted only by nulls, so search linearly among neighbours of the
  // sorted position; without holes a binary search finds it directly.
  if (holes_ == 0) {
    auto it = std::lower_bound(items_.begin(), items_.end(), component, Before);
    if (it == items_.end() || *it != component) return;
    // Erasing during a walk would shift later components under the loop's index, so one would be
    // skipped and the fixed count would overrun.
    if (walking_ > 0) {
      *it = nullptr;
      ++holes_;
    } else {
      items_.erase(it);
    }
    return;
  }
  auto it = std::find(items_.begin(), items_.end(), component);
  if (it == items_.end()) return;
  *it = nullptr;
  ++holes_;
  if (walking_ == 0) Settle();
}

void TickList::Settle() {
  if (holes_ > 0) {
    // Holes must go before the merge, because Before dereferences both pointers.
    std::erase(items_, nullptr);
    holes_ = 0;
  }
  if (!pending_.empty()) {
    std::vector<Component*> adding;
    adding.swap(pending_);
    std::sort(adding.begin(), adding.end(), Before);
    const std::size_t middle = items_.size();
    items_.insert(items_.end(), adding.begin(), adding.end());
    std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(middle), items_.end(), Before);
  }
}
