#pragma once
// LifecycleHook: the moments at which the engine calls a component. A component type's hook mask is found at
// compile time (which hooks it overrides), so the frame loop only calls components for the hooks
// they define and an idle component costs nothing per frame.

#include <cstdint>

enum class LifecycleHook : std::uint32_t {
  Awake = 1u << 0,
  OnEnable = 1u << 1,
  Start = 1u << 2,
  FixedUpdate = 1u << 3,
  Update = 1u << 4,
  LateUpdate = 1u << 5,
  OnDisable = 1u << 6,
  OnDestroy = 1u << 7,
  OnCollisionEnter = 1u << 8,
  OnCollisionStay = 1u << 9,
  OnCollisionExit = 1u << 10,
  OnTriggerEnter = 1u << 11,
  OnTriggerStay = 1u << 12,
  OnTriggerExit = 1u << 13,
  OnAnimatorMove = 1u << 14,
  OnAnimatorIK = 1u << 15,
};

using HookMask = std::uint32_t;

constexpr HookMask operator|(LifecycleHook a, LifecycleHook b) { return static_cast<HookMask>(a) | static_cast<HookMask>(b); }
constexpr HookMask operator|(HookMask a, LifecycleHook b) { return a | static_cast<HookMask>(b); }
constexpr bool HasHook(HookMask mask, LifecycleHook hook) { return (mask & static_cast<HookMask>(hook)) != 0; }
