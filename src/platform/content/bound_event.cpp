/*
 * Reads, resolves, calls, writes and copies method calls kept in content as target, method and
 * arg. Reading checks the JSON's shape and defers the link; once the link supplies the object,
 * ResolveBinding picks the component and overload, converts the argument and caches the method
 * with the description it came from. Call uses that cached method while the description still
 * matches the target's, and otherwise looks the name up again. Invoke runs the bound calls first,
 * then the run-time listeners.
 */
#include "platform/content/bound_event.h"

#include "platform/content/registry.h"
#include "platform/core/log.h"

namespace {

// Compares types without converting: a stored int 2 does not fit a Float method, whereas a 2 in a
// file does, because ConvertArgument has already made it a float.
bool ArgumentFits(MethodInfo::Arg kind, const MethodArgument& argument) {
  switch (kind) {
    case MethodInfo::Arg::None:
      return std::holds_alternative<std::monostate>(argument);
    case MethodInfo::Arg::Int:
      return std::holds_alternative<int>(argument);
    case MethodInfo::Arg::Float:
      return std::holds_alternative<float>(argument);
    case MethodInfo::Arg::Bool:
      return std::holds_alternative<bool>(argument);
    case MethodInfo::Arg::String:
      return std::holds_alternative<std::string>(argument);
  }
  return false;
}

// Converts the file's "arg" (null when absent) to what the method takes; "" or an error message.
std::string ConvertArgument(const MethodInfo& method, const Json& arg, MethodArgument& out) {
  const std::string takes = method.name + " takes " + std::string(MethodArgName(method.arg));
  switch (method.arg) {
    case MethodInfo::Arg::None:
      if (!arg.is_null()) return takes + ", got " + DescribeJson(arg);
      out = std::monostate{};
      return {};
    case MethodInfo::Arg::Int:
      if (arg.is_number()) {
        const double v = arg.get<double>();
        // Whole numbers written with a fraction part pass, so 3.0 gives 3, while 3.5 and
        // 3000000000 end in the error message. The range is tested on the double because casting
        // an out-of-range value to int is undefined.
        if (std::floor(v) == v && v >= std::numeric_limits<int>::lowest() && v <= std::numeric_limits<int>::max()) {
          out = static_cast<int>(v);
          return {};
        }
      }
      break;
    case MethodInfo::Arg::Float:
      if (arg.is_number() && std::isfinite(arg.get<double>())) {
        out = arg.get<float>();
        return {};
      }
      break;
    case MethodInfo::Arg::Bool:
      if (arg.is_boolean()) {
        out = arg.get<bool>();
        return {};
      }
      break;
    case MethodInfo::Arg::String:
      if (arg.is_string()) {
        out = arg.get<std::string>();
        return {};
      }
      break;
  }
  return takes + ", got " + (arg.is_null() ? std::string("none") : DescribeJson(arg));
}

// Finds the component and registered method a binding names on `target`; "" or an error message.
std::string ResolveBinding(GameObject& target, const std::string& component, const std::string& methodName,
                           const Json& arg, MethodBinding& binding) {
  Component* chosen = nullptr;
  const MethodInfo* method = nullptr;
  if (!component.empty()) {
    std::string error = LinkComponent(
        target, component, [&](Component* c) { return (chosen = c) != nullptr; }, typeid(Component));
    if (!error.empty()) return error;
    const TypeDescription* d = DescriptionOf(*chosen);
    method = d ? d->FindMethod(methodName) : nullptr;
    if (!method) return component + " has no method " + QuoteJson(methodName);
  } else {
    // With no component named, the first one that has the method wins. Later components are not
    // tried, even if the argument then fits none of the winner's overloads.
    for (std::size_t i = 0; i < target.componentCount() && !method; ++i) {
      const TypeDescription* d = DescriptionOf(*target.componentAt(i));
      if (d && (method = d->FindMethod(methodName))) chosen = target.componentAt(i);
    }
    if (!method) return "no component on " + target.path() + " has a method " + QuoteJson(methodName);
  }
  MethodArgument argument;
  std::string error = ConvertArgument(*method, arg, argument);
  // An overloaded name (PrivacyPolicy() beside PrivacyPolicy(url)) takes the one the argument fits.
  if (!error.empty())
    for (const MethodInfo& other : DescriptionOf(*chosen)->methods)
      if (other.name == methodName && &other != method && ConvertArgument(other, arg, argument).empty()) {
        // The successful conversion has already filled the argument for this overload. When no
        // overload fits, the error from the first match is the one returned.
        method = &other;
        error.clear();
        break;
      }
  if (!error.empty()) return error;
  binding.target = chosen;
  binding.method = methodName;
  binding.argument = std::move(argument);
  binding.resolved = method;
  // Kept beside the method so that Call can tell whether the cached pointer still belongs to the
  // target's type.
  binding.resolvedOn = DescriptionOf(*chosen);
  return {};
}

void ReadBinding(const Json& j, MethodBinding& binding, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("a bound call {\"target\", \"method\", \"arg\"}", j);
  // Problems are gathered rather than returned at once, so one read can report several; the
  // binding stays untouched unless all checks pass.
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    if (key == "target" || key == "method" || key == "arg") continue;
    auto scope = ctx.Enter(key);
    ctx.Error("unknown key " + QuoteJson(key) + " in a bound call (it has \"target\", \"method\" and \"arg\")");
    ok = false;
  }
  std::string path;
  std::string component;
  if (!j.contains("target")) {
    ctx.Error("missing \"target\"");
    ok = false;
  } else {
    auto scope = ctx.Enter("target");
    const Json& target = j["target"];
    if (target.is_string()) {
      path = target.get<std::string>();
    } else if (target.is_object() && target.contains("ref") && target["ref"].is_string() &&
               (!target.contains("component") || target["component"].is_string()) &&
               target.size() == (target.contains("component") ? 2u : 1u)) {
      // The size test above admits "ref" alone or "ref" with "component" and turns away extra
      // keys. Without a component the name stays empty, as with a plain string target, and
      // ResolveBinding searches the object.
      path = target["ref"].get<std::string>();
      component = target.value("component", std::string());
    } else {
      ctx.Expected("a link {\"ref\": \"/A/B\", \"component\": \"Type\"}", target);
      ok = false;
    }
  }
  std::string method;
  if (!j.contains("method") || !j["method"].is_string() || j["method"].get_ref<const std::string&>().empty()) {
    auto scope = ctx.Enter("method");
    ctx.Expected("a method name", j.contains("method") ? j["method"] : Json());
    ok = false;
  } else {
    method = j["method"].get<std::string>();
  }
  // A missing "arg" and an explicit null are the same from here on, and suit only a method that
  // takes nothing.
  const Json arg = j.contains("arg") ? j["arg"] : Json();
  if (!arg.is_null() && !arg.is_number() && !arg.is_boolean() && !arg.is_string()) {
    auto scope = ctx.Enter("arg");
    ctx.Expected("an int, float, bool or string", arg);
    ok = false;
  }
  if (!ok) return;
  binding.method = method;
  // The name and argument are captured by value because the callback may run after this function
  // returns. The binding is captured by reference, so it must stay at its address until the link
  // resolves.
  ctx.DeferLink(path, component, [&binding, component, method, arg](GameObject& target) {
    return ResolveBinding(target, component, method, arg, binding);
  });
}

}  // namespace

bool MethodBinding::Call() const {
  Component* c = target.get();
  if (!c) return false;
  const TypeDescription* d = DescriptionOf(*c);
  // A binding read from a file was checked (method and argument) when its link resolved.
  if (resolved && d && d == resolvedOn) {
    resolved->call(d->self(*c), argument);
    return true;
  }
  // Reached when there is no cached method or the target's description is a different one.
  const MethodInfo* m = d ? d->FindMethod(method) : nullptr;
  if (!m) {
    Debug::LogError("bound call: " + c->gameObject()->path() + " has no registered method " + QuoteJson(method));
    return false;
  }
  // FindMethod yields a single method for the name, so the overloads are searched for one that
  // takes the stored type; the check below catches the case where none does.
  for (const MethodInfo& other : d->methods)
    if (other.name == method && ArgumentFits(other.arg, argument)) {
      m = &other;
      break;
    }
  if (!ArgumentFits(m->arg, argument)) {
    Debug::LogError("bound call: " + method + " takes " + std::string(MethodArgName(m->arg)));
    return false;
  }
  m->call(d->self(*c), argument);
  return true;
}

void BoundEvent::Invoke() const {
  // Copies, so a call that edits this event (or destroys its owner) does not disturb the walk.
  const std::vector<MethodBinding> calls = bindings;
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const MethodBinding& b : calls) b.Call();
  for (const auto& listener : listeners) listener();
}

void Codec<BoundEvent>::Read(const Json& j, BoundEvent& out, ReadContext& ctx) {
  // Cleared before any check, so null or a value that is not a list leaves no old bound calls
  // behind.
  out.bindings.clear();
  if (j.is_null()) return;
  if (!j.is_array()) return ctx.Expected("a list of bound calls", j);
  // Sized once, so the links deferred into the bindings keep pointing at them.
  out.bindings.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    ReadBinding(j[i], out.bindings[i], ctx);
  }
}

Json Codec<BoundEvent>::Write(const BoundEvent& v, WriteContext&) {
  Json out = Json::array();
  for (const MethodBinding& b : v.bindings) {
    Json call{{"target", WriteLink(b.target.get())}, {"method", b.method}};
    std::visit(
        [&](const auto& value) {
          // A call without an argument is written without "arg", which ReadBinding turns back into
          // null.
          if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) call["arg"] = value;
        },
        b.argument);
    out.push_back(std::move(call));
  }
  return out;
}

void Codec<BoundEvent>::Clone(const BoundEvent& from, BoundEvent& to, CloneContext& ctx) {
  // Bound calls are copied (retargeted into the copy); run-time listeners belong to whoever added them.
  to.bindings = from.bindings;
  // A target with no counterpart in the copy keeps pointing at the original component, so a copied
  // object can still call something outside itself.
  for (MethodBinding& b : to.bindings)
    if (Object* mapped = ctx.Map(b.target.get())) b.target = dynamic_cast<Component*>(mapped);
}
