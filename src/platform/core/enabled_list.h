#pragma once
// The enabled components of one type, in the order they were enabled: what a service walks each
// frame (particles, renderers, animators, agents, audio sources and listeners,
// canvases, minimap items). A component joins
// in OnEnable and leaves in OnDisable (and in its destructor, should it go without being
// disabled), so the list never dangles. Joining twice keeps the first place.

#include <algorithm>
#include <vector>

template <class T>
class EnabledList {
 public:
  /// The current list; copy it before running game callbacks that may change it.
  static const std::vector<T*>& All() { return Items(); }
  static void Join(T* component) {
    if (std::find(Items().begin(), Items().end(), component) == Items().end()) Items().push_back(component);
  }
  static void Leave(T* component) { std::erase(Items(), component); }

 private:
  static std::vector<T*>& Items() {
    // Never torn down: components may still leave while the program's statics end (an engine
    // kept in a static goes after this list was made).
    static auto& items = *new std::vector<T*>();
    return items;
  }
};
