#pragma once
// SingletonPattern<T>: the single instance of a scene component, found on first use. The cached
// link tests false once its component is destroyed (a scene change), and the next use searches
// the new scene; a scene without one gets a new, empty object carrying a fresh T, so callers
// always find a component.
//   class LevelManager : public Quarnex_Developer::SingletonPattern<LevelManager> { ... };
//   SingletonPattern<LevelManager>::Instance()->OnLevelCheck();

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/world.h"

namespace Quarnex_Developer {

template <class T>
class SingletonPattern : public Script {
 public:
  /// The scene's T, searched for (or made) when the cached one is empty or destroyed. nullptr
  /// only when no world runs at all.
  static T* Instance() {
    if (_instance) return _instance.get();
    if (!World::Current()) {
      Debug::LogError("SingletonPattern: no running scene to find a component in");
      return nullptr;
    }
    T* found = FindObjectOfType<T>();
    if (!found) found = CreateGameObject(NewObjectName())->template AddComponent<T>();
    _instance = found;
    return found;
  }

 protected:
  SingletonPattern() = default;

 private:
  static std::string NewObjectName() {
    const TypeInfo& type = TypeOf<T>();
    return type.description ? type.name : std::string("Singleton");  // registered name, if any
  }

  static inline Ref<T> _instance;
};

}  // namespace Quarnex_Developer
