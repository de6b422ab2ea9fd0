#pragma once
// Script: the base of every game component. Adds routines and delayed calls to Behaviour.
//   class Turret : public Script {
//    public:
//     void Start() override { InvokeRepeating(&Turret::Scan, 0.5f, 0.25f); }
//     void Scan();
//   };
// Hooks are overridden in the public section (the engine detects them at compile time).

#include <string_view>

#include "platform/core/component.h"
#include "platform/time/routine.h"
#include "platform/time/scheduler.h"

class Script : public Behaviour {
 public:
  /// Starts a routine on this script; it runs at once up to its first wait. Refused (an error
  /// line, an empty handle) when the object is not active.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

  /// Calls `method` on this script after `delay` seconds of game time.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    AddInvoke(MethodKey::Of(method), {}, Bind(method), delay, -1);
  }
  /// Calls `method` after `first` seconds, then every `period` seconds until cancelled.
  template <class T>
  void InvokeRepeating(void (T::*method)(), float first, float period) {
    AddInvoke(MethodKey::Of(method), {}, Bind(method), first, period);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokes(MethodKey::Of(method), {});
  }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingMethod(MethodKey::Of(method), {});
  }
  /// The same by registered method name (the name a button binding uses). A name that no
  /// component on this object registered does nothing (with an error line).
  void Invoke(std::string_view methodName, float delay);
  void InvokeRepeating(std::string_view methodName, float first, float period);
  void CancelInvoke(std::string_view methodName);
  bool IsInvoking(std::string_view methodName) const;
  /// Cancels every invoke of this script.
  void CancelInvoke();

 private:
  template <class T>
  std::function<void()> Bind(void (T::*method)()) {
    static_assert(std::is_base_of_v<Script, T>, "Invoke takes a method of a script");
    T* self = static_cast<T*>(this);
    return [self, method] { (self->*method)(); };
  }
  void AddInvoke(MethodKey key, std::string name, std::function<void()> call, float delay, float period);
  void AddInvokeByName(std::string_view methodName, float delay, float period);
  void CancelInvokes(const MethodKey& key, std::string_view name);
  bool IsInvokingMethod(const MethodKey& key, std::string_view name) const;
};
