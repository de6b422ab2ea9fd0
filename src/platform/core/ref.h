#pragma once
// Ref<T>: a weak link to a scene object or component (or to an interface a component implements).
// It tests false once the target is destroyed, so "empty or destroyed" is one test:
//   if (target) target->TakeDamage(10);
// Every link between scene components is a Ref, never a raw pointer kept across frames.

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Links to `target` (null gives an empty Ref). T may be an interface: the target must then
  /// also be an Object (a component implementing it).
  Ref(T* target) { Reset(target); }
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  Ref(const Ref& other) : life_(Lifeline::Acquire(other.life_)), ptr_(other.ptr_) {}
  Ref(Ref&& other) noexcept : life_(std::exchange(other.life_, nullptr)), ptr_(std::exchange(other.ptr_, nullptr)) {}
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Lifeline* life = Lifeline::Acquire(other.life_);
      Lifeline::Release(life_);
      life_ = life;
      ptr_ = other.ptr_;
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Lifeline::Release(life_);
      life_ = std::exchange(other.life_, nullptr);
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }
  ~Ref() { Lifeline::Release(life_); }

  /// The target, or nullptr when empty or destroyed.
  T* get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  /// True when the Ref was set to something that is gone now (as opposed to never set).
  bool destroyed() const { return life_ && !life_->target; }

  void Reset(T* target = nullptr) {
    Lifeline* life = nullptr;
    if (target) {
      if constexpr (std::is_base_of_v<Object, T>) {
        life = target->lifeline();
      } else {
        const Object* object = dynamic_cast<const Object*>(target);
        life = object ? object->lifeline() : nullptr;
      }
    }
    Lifeline::Acquire(life);
    Lifeline::Release(life_);
    life_ = life;
    ptr_ = life ? target : nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  Lifeline* life_ = nullptr;
  T* ptr_ = nullptr;
};
