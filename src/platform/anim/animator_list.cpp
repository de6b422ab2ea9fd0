#include "platform/anim/animator_list.h"

#include <algorithm>

namespace {
std::vector<Animator*>& List() {
  static std::vector<Animator*> list;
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
