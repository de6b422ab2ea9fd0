/*
 * Keeps the table of type descriptions, which Add fills under unique names and the lookups read,
 * handing out pointers to entries the table goes on owning.
 */
#include "platform/content/registry.h"

#include <stdexcept>

#include "platform/core/game_object.h"

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

const TypeDescription* Registry::Add(std::unique_ptr<TypeDescription> d) {
  // The slot is claimed with a null value first, so on a clash d has not been moved from and its
  // name can still go into the message.
  auto [it, added] = types_.try_emplace(d->name, nullptr);
  if (!added) throw std::logic_error("two types registered under one name: " + d->name);
  it->second = std::move(d);
  return it->second.get();
}

const TypeDescription* Registry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeDescription* Registry::FindComponent(std::string_view name) const {
  const TypeDescription* d = Find(name);
  return (d && d->isComponent) ? d : nullptr;
}

std::vector<const TypeDescription*> Registry::All() const {
  std::vector<const TypeDescription*> out;
  out.reserve(types_.size());
  for (const auto& [name, d] : types_) out.push_back(d.get());
  return out;
}

const NamedInstance* Registry::FindGlobal(std::string_view name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

// Compares descriptions by address, which works because a registered type has a single
// description; a component of an unregistered type has none and never matches.
Component* FindComponentOfType(GameObject& object, const TypeDescription& type) {
  for (std::size_t i = 0; i < object.componentCount(); ++i)
    if (DescriptionOf(*object.componentAt(i)) == &type) return object.componentAt(i);
  return nullptr;
}
