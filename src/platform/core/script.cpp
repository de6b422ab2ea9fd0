/*
 * Connects a script to the scheduler of the current world: routines and delayed calls are passed
 * on with the script as their owner. Each request first looks up the scheduler, which exists only
 * for a script whose object is attached. Invokes by method name are resolved through the
 * registered type descriptions of the object's components, then join the same path as invokes by
 * member pointer.
 */
#include "platform/core/script.h"

#include "platform/content/type_description.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {
// Gives null when there is no current world, no object, or an object that is still detached;
// callers treat that as nothing to stop, cancel or find.
Scheduler* SchedulerOf(const Script& script) {
  World* world = World::Current();
  return (world && script.gameObject() && script.gameObject()->attached()) ? &world->scheduler() : nullptr;
}
}  // namespace

Coroutine Script::StartCoroutine(Routine routine) {
  Scheduler* scheduler = SchedulerOf(*this);
  // Being attached is not enough for a routine: the object must also be active up to its root.
  // AddInvoke has no such test, so an inactive attached object can still be given an invoke.
  if (!scheduler || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject()->name() +
                    "' is inactive");
    return {};
  }
  return scheduler->Start(this, std::move(routine));
}

void Script::StopCoroutine(Coroutine coroutine) {
  if (Scheduler* scheduler = SchedulerOf(*this)) scheduler->Stop(coroutine);
}

void Script::StopAllCoroutines() {
  if (Scheduler* scheduler = SchedulerOf(*this)) scheduler->StopAll(this);
}

void Script::AddInvoke(MethodKey key, std::string name, std::function<void()> call, float delay, float period) {
  Scheduler* scheduler = SchedulerOf(*this);
  if (!scheduler) {
    const std::string owner = gameObject() ? gameObject()->name() : std::string("a detached script");
    Debug::LogError("Invoke of " + name + " on '" + owner + "' is dropped: the object is in no running world");
    return;
  }
  // A period of -1 is what Invoke passes for a single call, so a repeat with period 0 becomes one
  // call after the delay.
  if (period == 0) {
    Debug::LogError("InvokeRepeating on " + gameObject()->name() + " needs a period above 0; it runs once");
    period = -1;
  }
  scheduler->AddInvoke(this, key, std::move(name), std::move(call), delay, period);
}

void Script::AddInvokeByName(std::string_view methodName, float delay, float period) {
  // The method may belong to any component on this object, as registered.
  for (std::size_t i = 0; i < gameObject()->componentCount(); ++i) {
    Component* c = gameObject()->componentAt(i);
    const TypeDescription* d = c->type().description;
    if (!d) continue;
    const MethodInfo* m = d->FindMethod(methodName);
    // A method that takes an argument is passed over and the search goes on, so a later component
    // with a method of that name and no argument can still be used.
    if (!m || m->arg != MethodInfo::Arg::None) continue;
    void* self = d->self(*c);
    auto call = m->call;
    // The component may be destroyed before the delay ends, and the raw self pointer cannot show
    // that; the Ref is tested just before the call.
    Ref<Component> target(c);
    // The invoke is owned by this script even when the method belongs to another component, so it
    // must be cancelled through this script.
    AddInvoke(m->key, std::string(methodName),
              [target, self, call] {
                if (target) call(self, MethodArgument{});
              },
              delay, period);
    return;
  }
  Debug::LogError("Trying to Invoke method: " + gameObject()->name() + "." + std::string(methodName) +
                  " couldn't be called.");
}

void Script::Invoke(std::string_view methodName, float delay) { AddInvokeByName(methodName, delay, -1); }
void Script::InvokeRepeating(std::string_view methodName, float first, float period) {
  AddInvokeByName(methodName, first, period);
}

void Script::CancelInvokes(const MethodKey& key, std::string_view name) {
  if (Scheduler* scheduler = SchedulerOf(*this)) scheduler->CancelInvoke(this, key, name);
}

bool Script::IsInvokingMethod(const MethodKey& key, std::string_view name) const {
  Scheduler* scheduler = SchedulerOf(*this);
  return scheduler && scheduler->IsInvoking(this, key, name);
}

namespace {
// A registered name also matches invokes made with the member pointer, and the other way round.
MethodKey KeyOfName(const Script& script, std::string_view name) {
  // Invokes made with a member pointer carry an empty name, so the key is what can link them to a
  // registered name. The first component that knows the name decides; without one the key stays
  // empty and the name alone is passed on.
  for (std::size_t i = 0; i < script.gameObject()->componentCount(); ++i) {
    const TypeDescription* d = script.gameObject()->componentAt(i)->type().description;
    if (!d) continue;
    if (const MethodInfo* m = d->FindMethod(name)) return m->key;
  }
  return {};
}
}  // namespace

void Script::CancelInvoke(std::string_view methodName) { CancelInvokes(KeyOfName(*this, methodName), methodName); }
bool Script::IsInvoking(std::string_view methodName) const {
  return IsInvokingMethod(KeyOfName(*this, methodName), methodName);
}
void Script::CancelInvoke() { CancelInvokes({}, {}); }
