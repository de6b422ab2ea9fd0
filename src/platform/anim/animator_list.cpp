#include "platform/anim/animator_list.h"

#include <algorithm>

namespace {
std::vector<Animator*>& List() {
  // Never torn down: components may still leave while the program's statics end (an engine
  // kept in a static goes after this list was made).
  static auto& list = *new std::vector<Animator*>();
  return list;
}
}  // namespace

namespace AnimatorList {
void Add(Animator* animator) {
  auto& list = List();
  if (std::find(list.begin(), list.end(), animator) == list.end()) list.push_back(animator);
}
void Remove(Animator* animator) { std::erase(List(), animator); }
const std::vector<Animator*>& All() { return List(); }
}  // namespace AnimatorList
