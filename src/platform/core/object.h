#pragma once
// The root of everything that lives in a scene (objects and components). Each carries a
// lifeline: a small shared record that outlives it and says whether it is still there, which is
// what makes a Ref<T> test false after its target is destroyed instead of dangling.

#include <cstdint>

class Object;

/// Shared between an Object and every Ref to it. Not thread-safe: scene objects belong to the
/// main thread (a scene built on the loading thread is handed over whole).
struct Lifeline {
  Object* target = nullptr;
  std::uint32_t refs = 0;

  static Lifeline* Acquire(Lifeline* life) {
    if (life) ++life->refs;
    return life;
  }
  static void Release(Lifeline* life) {
    if (life && --life->refs == 0) delete life;
  }
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Lifeline* lifeline() const { return lifeline_; }

 protected:
  Object();

 private:
  Lifeline* lifeline_;
};
