// Reads controller files into AnimatorController, checking every name a designer can get wrong:
// parameters, states, clips, behaviour types and the conditions that fit each parameter kind.

#include <algorithm>
#include <set>

#include "platform/anim/animator_controller.h"
#include "platform/content/asset.h"
#include "platform/content/codec.h"
#include "platform/content/content_folder.h"

namespace {

using Keys = std::initializer_list<std::string_view>;

// Reports every member of `j` not in `allowed`.
void CheckKeys(const Json& j, Keys allowed, std::string_view what, ReadContext& ctx) {
  // The allowed names are joined for the message, so an unknown controller field is answered with
  // "(parameters, layers)".
  std::string list;
  for (std::string_view k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
  for (const auto& [name, value] : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
    auto scope = ctx.Enter(name);
    ctx.Error("unknown " + std::string(what) + " field " + Json(name).dump() + " (" + list + ")");
  }
}

// Reads one controller from one JSON document. Mistakes go to the shared error list and reading
// goes on where it can, so a designer sees many at once; the half-filled controller is dropped at
// the end if there were any. Names are resolved to indices as they are met, which fixes the order:
// parameters before layers, and all state names of a layer before its transitions.
class ControllerReader {
 public:
  ControllerReader(const std::string& file, LoadErrors& errors) : file_(file), errors_(errors), ctx_(file, errors) {}

  std::shared_ptr<AnimatorController> Read(const Json& j) {
    // Errors from earlier files may be in the list already; only new ones make this read fail.
    const std::size_t before = errors_.size();
    auto controller = std::make_shared<AnimatorController>();
    controller_ = controller.get();
    // The controller is named after its file: "anim/robot.controller.json" gives
    // "robot.controller.json", then "robot". Without a slash, rfind returns npos, and npos + 1
    // wraps to 0, which keeps the whole string.
    std::string stem = file_.substr(file_.rfind('/') + 1);
    controller->name = stem.substr(0, stem.find('.'));
    if (!j.is_object()) {
      ctx_.Expected("a controller {\"parameters\": [...], \"layers\": [...]}", j);
      return nullptr;
    }
    CheckKeys(j, {"parameters", "layers"}, "controller", ctx_);
    // Parameters go first because blend trees and conditions inside the layers look them up by
    // name.
    if (j.contains("parameters")) {
      auto scope = ctx_.Enter("parameters");
      ReadParameters(j["parameters"]);
    }
    if (!j.contains("layers")) {
      ctx_.Error("a controller needs \"layers\"");
    } else {
      auto scope = ctx_.Enter("layers");
      ReadLayers(j["layers"]);
    }
    // Anything reported along the way, even one unknown field, discards the result, so callers
    // never get indices left at -1 by a failed lookup.
    return errors_.size() == before ? controller : nullptr;
  }

 private:
  void ReadParameters(const Json& j) {
    if (!j.is_array()) return ctx_.Expected("an array of parameters", j);
    // Sized up front so that a parameter's index is its position in the file; a broken entry keeps
    // its slot rather than shifting those after it.
    controller_->parameters.resize(j.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx_.Enter(i);
      ReadParameter(j[i], controller_->parameters[i]);
      const std::string& name = controller_->parameters[i].name;
      // Lookups go by name and return the first match, so a second parameter of the same name
      // could never be reached. Nameless entries were reported already.
      if (!name.empty() && !names.insert(name).second) ctx_.Error("a second parameter named " + Json(name).dump());
    }
  }

  void ReadParameter(const Json& j, AnimatorParameter& p) {
    if (!j.is_object()) return ctx_.Expected("a parameter {\"name\": ..., \"type\": ...}", j);
    CheckKeys(j, {"name", "type", "default"}, "parameter", ctx_);
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      auto scope = ctx_.Enter("name");
      ctx_.Expected("a parameter name", j.value("name", Json()));
      return;
    }
    p.name = j["name"].get<std::string>();
    p.hash = AnimatorHash(p.name);
    // A missing or non-string type becomes an empty string, matches none of the names below and is
    // reported with the value as written.
    const Json typeValue = j.value("type", Json());
    const std::string type = typeValue.is_string() ? typeValue.get<std::string>() : std::string();
    {
      // The block ends this scope before "default" is entered; otherwise errors there would point
      // to "type/default".
      auto scope = ctx_.Enter("type");
      if (type == "float") p.type = AnimatorParameterType::Float;
      else if (type == "int") p.type = AnimatorParameterType::Int;
      else if (type == "bool") p.type = AnimatorParameterType::Bool;
      else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
      else return ctx_.Expected("one of float, int, bool, trigger", typeValue);
    }
    if (!j.contains("default")) return;
    auto scope = ctx_.Enter("default");
    const Json& d = j["default"];
    // The type decides how the default is read and which field takes it, so it has to be settled
    // by now.
    switch (p.type) {
      case AnimatorParameterType::Float: Codec<float>::Read(d, p.defaultFloat, ctx_); break;
      case AnimatorParameterType::Int: Codec<int>::Read(d, p.defaultInt, ctx_); break;
      case AnimatorParameterType::Bool: Codec<bool>::Read(d, p.defaultBool, ctx_); break;
      case AnimatorParameterType::Trigger: ctx_.Error("a trigger has no default (it starts unset)"); break;
    }
  }

  void ReadLayers(const Json& j) {
    if (!j.is_array()) return ctx_.Expected("an array of layers", j);
    controller_->layers.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx_.Enter(i);
      ReadLayer(j[i], controller_->layers[i], i);
    }
  }

  // Fills one layer in stages: its own settings, the names of all states, the states' contents,
  // and last the default state and any-state transitions, which refer to states by name.
  void ReadLayer(const Json& j, AnimatorLayer& layer, std::size_t index) {
    if (!j.is_object()) return ctx_.Expected("a layer {\"name\": ..., \"states\": [...]}", j);
    CheckKeys(j, {"name", "weight", "mask", "blending", "ikPass", "defaultState", "states", "anyStateTransitions"}, "layer",
              ctx_);
    // Stands in when the file gives no name: the first layer is "Base Layer", the second "Layer
    // 1".
    layer.name = index == 0 ? std::string("Base Layer") : "Layer " + std::to_string(index);
    if (j.contains("name") && j["name"].is_string()) {
      layer.name = j["name"].get<std::string>();
    } else if (j.contains("name")) {
      auto scope = ctx_.Enter("name");
      ctx_.Expected("a layer name", j["name"]);
    }
    // The name must be final here, since the full path hashes of the states below are built from
    // it.
    layer.nameHash = AnimatorHash(layer.name);
    if (j.contains("weight")) {
      auto scope = ctx_.Enter("weight");
      double w = 0;
      // Weights outside 0 to 1 are not accepted; the layer then keeps its starting weight of 1.
      if (ReadNumber(j["weight"], w, ctx_, false, 0.0, 1.0)) layer.weight = static_cast<float>(w);
    }
    if (j.contains("mask")) {
      auto scope = ctx_.Enter("mask");
      Codec<std::vector<std::string>>::Read(j["mask"], layer.mask, ctx_);
    }
    if (j.contains("blending")) {
      auto scope = ctx_.Enter("blending");
      const Json& b = j["blending"];
      // Comparing JSON with a string is false for any other kind of value, so a number or null
      // ends in the error branch.
      if (b == "override") layer.blending = AnimatorLayerBlending::Override;
      else if (b == "additive") layer.blending = AnimatorLayerBlending::Additive;
      else ctx_.Expected("override or additive", b);
    }
    if (j.contains("ikPass")) {
      auto scope = ctx_.Enter("ikPass");
      Codec<bool>::Read(j["ikPass"], layer.ikPass, ctx_);
    }

    // State names first, so transitions can point forward.
    const Json empty = Json::array();
    const Json& states = j.contains("states") ? j["states"] : empty;
    if (!states.is_array()) {
      auto scope = ctx_.Enter("states");
      return ctx_.Expected("an array of states", states);
    }
    layer.states.resize(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
      AnimatorState& s = layer.states[i];
      // A missing or non-string name is passed over quietly here; ReadState finds the name empty
      // and reports it.
      if (states[i].is_object() && states[i].contains("name") && states[i]["name"].is_string())
        s.name = states[i]["name"].get<std::string>();
      s.nameHash = AnimatorHash(s.name);
      // For layer "Base" and state "Idle" this hashes "Base.Idle".
      s.fullPathHash = AnimatorHash(layer.name + "." + s.name);
    }
    {
      auto scope = ctx_.Enter("states");
      std::set<std::string> names;
      for (std::size_t i = 0; i < states.size(); ++i) {
        auto stateScope = ctx_.Enter(i);
        ReadState(states[i], layer, layer.states[i]);
        const std::string& name = layer.states[i].name;
        // FindState returns the first match, so transitions could not reach a second state of the
        // same name.
        if (!name.empty() && !names.insert(name).second) {
          auto nameScope = ctx_.Enter("name");
          ctx_.Error("a second state named " + Json(name).dump() + " in this layer");
        }
      }
    }
    if (j.contains("defaultState")) {
      auto scope = ctx_.Enter("defaultState");
      layer.defaultState = FindState(layer, j["defaultState"]);
    } else if (!layer.states.empty()) {
      // Without "defaultState" the first state in the file is the default; a layer with no states
      // keeps -1.
      layer.defaultState = 0;
    }
    if (j.contains("anyStateTransitions")) {
      auto scope = ctx_.Enter("anyStateTransitions");
      ReadTransitions(j["anyStateTransitions"], layer, layer.anyStateTransitions, true);
    }
  }

  // Resolves a state name within one layer. Both "Walk" and "Base.Walk" work, as
  // AnimatorLayer::FindState compares the short and the full path hash. Failures are reported
  // here, so callers can store the -1 as it is.
  int FindState(const AnimatorLayer& layer, const Json& name) {
    if (!name.is_string()) {
      ctx_.Expected("a state name", name);
      return -1;
    }
    const int found = layer.FindState(AnimatorHash(name.get<std::string>()));
    if (found < 0) ctx_.Error("no state named " + name.dump() + " in layer " + Json(layer.name).dump());
    return found;
  }

  // Fills in everything but the name and its hashes, which ReadLayer has already set for all
  // states of the layer.
  void ReadState(const Json& j, const AnimatorLayer& layer, AnimatorState& state) {
    if (!j.is_object()) return ctx_.Expected("a state {\"name\": ..., \"clip\": ...}", j);
    CheckKeys(j, {"name", "clip", "blendTree", "speed", "loop", "tag", "behaviours", "transitions"}, "state", ctx_);
    if (state.name.empty()) {
      auto scope = ctx_.Enter("name");
      ctx_.Expected("a state name", j.value("name", Json()));
    }
    // Both are still read after this error, so mistakes inside either one show up in the same run.
    if (j.contains("clip") && j.contains("blendTree")) ctx_.Error("a state plays a clip or a blend tree, not both");
    if (j.contains("clip")) {
      auto scope = ctx_.Enter("clip");
      state.clip = ReadClip(j["clip"]);
    }
    if (j.contains("blendTree")) {
      auto scope = ctx_.Enter("blendTree");
      // Created before reading, since ReadBlendTree fills the tree in place.
      state.blendTree.emplace();
      ReadBlendTree(j["blendTree"], *state.blendTree);
    }
    if (j.contains("speed")) {
      auto scope = ctx_.Enter("speed");
      Codec<float>::Read(j["speed"], state.speed, ctx_);
    }
    if (j.contains("loop")) {
      auto scope = ctx_.Enter("loop");
      // Read through a local because state.loop has three cases: absent leaves the clip's own
      // setting in force, while an explicit false overrides it.
      bool loop = false;
      Codec<bool>::Read(j["loop"], loop, ctx_);
      state.loop = loop;
    }
    if (j.contains("tag")) {
      auto scope = ctx_.Enter("tag");
      std::string tag;
      Codec<std::string>::Read(j["tag"], tag, ctx_);
      // A state without a tag keeps hash 0, as does an empty tag; AnimatorStateInfo::IsTag never
      // matches 0.
      state.tagHash = AnimatorHash(tag);
    }
    if (j.contains("behaviours")) {
      auto scope = ctx_.Enter("behaviours");
      ReadBehaviours(j["behaviours"], state);
    }
    if (j.contains("transitions")) {
      auto scope = ctx_.Enter("transitions");
      ReadTransitions(j["transitions"], layer, state.transitions, false);
    }
  }

  // An inline clip is parsed as part of this file, with the current JSON pointer passed on so its
  // errors point inside the controller. A string is a content path and goes through the asset
  // cache.
  std::shared_ptr<const AnimationClip> ReadClip(const Json& j) {
    if (j.is_object()) return ParseAnimationClip(j, file_, ctx_.pointer(), errors_);
    if (!j.is_string()) {
      ctx_.Expected("the content path of a clip, or a clip object", j);
      return nullptr;
    }
    // Load errors are collected apart from the controller's own, then reported through the
    // context, which knows where in this file the clip was named.
    LoadErrors clipErrors;
    const std::string path = j.get<std::string>();
    auto clip = Assets::Load<AnimationClip>(path, clipErrors);
    if (!clip) ReportAssetErrors(clipErrors, path, AssetLoaders<AnimationClip>::kind(), ctx_);
    return clip;
  }

  // Turns a parameter name into its index, accepting only the given kinds; kindNames words them
  // for the message. Each failure is reported here and gives -1, which AnimatorParameters::Holds
  // treats as a condition that does not hold.
  int ReadParameterName(const Json& j, std::initializer_list<AnimatorParameterType> kinds,
                        std::string_view kindNames) {
    if (!j.is_string()) {
      ctx_.Expected("a parameter name", j);
      return -1;
    }
    const int index = controller_->FindParameter(AnimatorHash(j.get<std::string>()));
    if (index < 0) {
      ctx_.Error("no parameter named " + j.dump());
      return -1;
    }
    if (std::find(kinds.begin(), kinds.end(), controller_->parameters[index].type) == kinds.end()) {
      ctx_.Error("the parameter " + j.dump() + " must be " + std::string(kindNames));
      return -1;
    }
    return index;
  }

  void ReadBlendTree(const Json& j, BlendTree& tree) {
    if (!j.is_object()) return ctx_.Expected("a blend tree {\"type\": \"1D\", \"parameter\": ..., \"children\": [...]}", j);
    CheckKeys(j, {"type", "parameter", "parameterX", "parameterY", "children"}, "blend tree", ctx_);
    // A blend tree without a type is 1D.
    const Json type = j.value("type", Json("1D"));
    {
      auto scope = ctx_.Enter("type");
      if (type == "1D") tree.kind = BlendTreeKind::Simple1D;
      else if (type == "2D") tree.kind = BlendTreeKind::Freeform2D;
      else return ctx_.Expected("1D or 2D", type);
    }
    const std::initializer_list<AnimatorParameterType> numeric = {AnimatorParameterType::Float, AnimatorParameterType::Int};
    // The message names the kind of tree, so this may run only after tree.kind is set. Ints are
    // accepted beside floats, since AnimatorParameters::Number gives both as a float.
    auto readParam = [&](const char* key, int& out) {
      if (!j.contains(key)) {
        ctx_.Error(std::string("a ") + (tree.kind == BlendTreeKind::Simple1D ? "1D" : "2D") + " blend tree needs \"" +
                   key + "\"");
        return;
      }
      auto scope = ctx_.Enter(key);
      out = ReadParameterName(j[key], numeric, "a float or an int");
    };
    if (tree.kind == BlendTreeKind::Simple1D) {
      readParam("parameter", tree.parameterX);
    } else {
      readParam("parameterX", tree.parameterX);
      readParam("parameterY", tree.parameterY);
    }
    // An empty array is refused like a missing one: a tree needs at least one clip to blend.
    if (!j.contains("children") || !j["children"].is_array() || j["children"].empty()) {
      auto scope = ctx_.Enter("children");
      ctx_.Expected("an array of at least one child {\"clip\": ...}", j.value("children", Json()));
      return;
    }
    auto scope = ctx_.Enter("children");
    const Json& children = j["children"];
    tree.children.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      auto childScope = ctx_.Enter(i);
      const Json& c = children[i];
      BlendTreeChild& child = tree.children[i];
      if (!c.is_object()) {
        ctx_.Expected("a child {\"clip\": ..., \"threshold\": ...}", c);
        continue;
      }
      CheckKeys(c, {"clip", "threshold", "position", "timeScale"}, "blend tree child", ctx_);
      if (!c.contains("clip")) ctx_.Error("a blend tree child needs a \"clip\"");
      else {
        auto clipScope = ctx_.Enter("clip");
        child.clip = ReadClip(c["clip"]);
      }
      if (tree.kind == BlendTreeKind::Simple1D) {
        auto valueScope = ctx_.Enter("threshold");
        if (!c.contains("threshold")) ctx_.Error("a 1D child needs a \"threshold\"");
        else Codec<float>::Read(c["threshold"], child.threshold, ctx_);
        // Children stay in file order and are not sorted, so the file must list them by rising
        // threshold. Equal values are refused too: 0, 0.5, 0.5 is reported at the third child.
        // Writing it as a negated "greater" also catches NaN.
        if (i > 0 && c.contains("threshold") && !(child.threshold > tree.children[i - 1].threshold))
          ctx_.Error("thresholds must increase from child to child");
      } else {
        auto valueScope = ctx_.Enter("position");
        if (!c.contains("position")) ctx_.Error("a 2D child needs a \"position\" [x, y]");
        else Codec<Vector2>::Read(c["position"], child.position, ctx_);
      }
      if (c.contains("timeScale")) {
        auto tsScope = ctx_.Enter("timeScale");
        Codec<float>::Read(c["timeScale"], child.timeScale, ctx_);
      }
    }
  }

  // Makes one prototype per entry, with its settings read from the file. Entries that fail before
  // that point are skipped and leave no empty slot, unlike the pre-sized lists elsewhere in this
  // reader.
  void ReadBehaviours(const Json& j, AnimatorState& state) {
    if (!j.is_array()) return ctx_.Expected("an array of behaviours {\"type\": ...}", j);
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx_.Enter(i);
      const Json& b = j[i];
      if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
        ctx_.Expected("a behaviour {\"type\": \"Name\", settings...}", b);
        continue;
      }
      const std::string typeName = b["type"].get<std::string>();
      const StateBehaviourType* type = StateBehaviours::Find(typeName);
      if (!type) {
        auto typeScope = ctx_.Enter("type");
        ctx_.Error("no state behaviour type is called " + Json(typeName).dump());
        continue;
      }
      std::shared_ptr<StateMachineBehaviour> prototype = type->create();
      // "type" picks the class and is not one of its settings, so it is taken out before the
      // record is read. The input is const, hence the copy.
      Json settings = b;
      settings.erase("type");
      // Reading a record may add scene links to the context. Comparing the count before and after
      // reveals them, and cutting the list back removes just those this behaviour added.
      const std::size_t links = ctx_.links.size();
      ReadRecord(type->description, type->self(*prototype), settings, ctx_);
      if (ctx_.links.size() != links) {
        ctx_.links.resize(links);
        ctx_.Error("state behaviours cannot hold links to scene objects");
      }
      state.behaviours.push_back({type, std::move(prototype)});
    }
  }

  void ReadTransitions(const Json& j, const AnimatorLayer& layer, std::vector<StateTransition>& out, bool anyState) {
    if (!j.is_array()) return ctx_.Expected("an array of transitions {\"to\": ...}", j);
    // File order is kept, and broken entries keep their slot.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx_.Enter(i);
      ReadTransition(j[i], layer, out[i], anyState);
    }
  }

  void ReadTransition(const Json& j, const AnimatorLayer& layer, StateTransition& t, bool anyState) {
    if (!j.is_object()) return ctx_.Expected("a transition {\"to\": ..., \"conditions\": [...]}", j);
    // Only any-state transitions may carry canTransitionToSelf; on an ordinary transition it is
    // reported as an unknown field.
    if (anyState)
      CheckKeys(j, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"}, "transition", ctx_);
    else
      CheckKeys(j, {"to", "conditions", "exitTime", "duration", "offset"}, "transition", ctx_);
    if (!j.contains("to")) {
      ctx_.Error("a transition needs \"to\" (the state it goes to)");
    } else {
      auto scope = ctx_.Enter("to");
      // States further down the file can be named too, because ReadLayer hashed all names before
      // reading the first state.
      t.destination = FindState(layer, j["to"]);
    }
    if (j.contains("exitTime")) {
      auto scope = ctx_.Enter("exitTime");
      double e = 0;
      // Values above 1 are allowed and count passes: 2.5 is halfway through the third. If the
      // number is refused, exitTime stays absent rather than becoming 0.
      if (ReadNumber(j["exitTime"], e, ctx_, false, 0.0, 1e6)) t.exitTime = static_cast<float>(e);
    }
    if (j.contains("duration")) {
      auto scope = ctx_.Enter("duration");
      double d = 0;
      if (ReadNumber(j["duration"], d, ctx_, false, 0.0, 1e6)) t.duration = static_cast<float>(d);
    }
    if (j.contains("offset")) {
      auto scope = ctx_.Enter("offset");
      double o = 0;
      if (ReadNumber(j["offset"], o, ctx_, false, 0.0, 1e6)) t.offset = static_cast<float>(o);
    }
    if (j.contains("canTransitionToSelf")) {
      auto scope = ctx_.Enter("canTransitionToSelf");
      Codec<bool>::Read(j["canTransitionToSelf"], t.canTransitionToSelf, ctx_);
    }
    if (j.contains("conditions")) {
      auto scope = ctx_.Enter("conditions");
      ReadConditions(j["conditions"], t.conditions);
    }
    // With neither, the transition would fire on every frame.
    if (t.conditions.empty() && !t.exitTime) ctx_.Error("a transition needs conditions, an exit time, or both");
  }

  void ReadConditions(const Json& j, std::vector<TransitionCondition>& out) {
    if (!j.is_array()) return ctx_.Expected("an array of conditions {\"parameter\": ..., \"mode\": ...}", j);
    // Broken entries still count towards the size, so a transition whose only condition is faulty
    // does not also get the "needs conditions" error. An empty array does get it, unless there is
    // an exit time.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx_.Enter(i);
      const Json& c = j[i];
      TransitionCondition& cond = out[i];
      if (!c.is_object()) {
        ctx_.Expected("a condition {\"parameter\": ..., \"mode\": ...}", c);
        continue;
      }
      CheckKeys(c, {"parameter", "mode", "threshold"}, "condition", ctx_);
      const Json mode = c.value("mode", Json());
      {
        auto modeScope = ctx_.Enter("mode");
        if (mode == "if") cond.mode = ConditionMode::If;
        else if (mode == "ifNot") cond.mode = ConditionMode::IfNot;
        else if (mode == "greater") cond.mode = ConditionMode::Greater;
        else if (mode == "less") cond.mode = ConditionMode::Less;
        else if (mode == "equals") cond.mode = ConditionMode::Equals;
        else if (mode == "notEqual") cond.mode = ConditionMode::NotEqual;
        else {
          ctx_.Expected("one of if, ifNot, greater, less, equals, notEqual", mode);
          // Without a known mode there is no telling which kinds of parameter fit, so the rest of
          // the condition is skipped.
          continue;
        }
      }
      using T = AnimatorParameterType;
      {
      auto paramScope = ctx_.Enter("parameter");
      const Json name = c.value("parameter", Json());
      // The allowed kinds mirror what AnimatorParameters::Holds reads for each mode: the flag for
      // if and ifNot, Number() for greater and less, the integer for equals and notEqual.
      switch (cond.mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
          cond.parameter = ReadParameterName(name, {T::Bool, T::Trigger}, "a bool or a trigger for if / ifNot");
          break;
        case ConditionMode::Greater:
        case ConditionMode::Less:
          cond.parameter = ReadParameterName(name, {T::Float, T::Int}, "a float or an int for greater / less");
          break;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
          // Floats are kept out because Holds compares the integer field, which SetFloat-style
          // values do not fill; a float would be tested against the wrong number.
          cond.parameter = ReadParameterName(name, {T::Int}, "an int for equals / notEqual");
          break;
      }
      }
      // if and ifNot test a flag and need no number; a threshold written beside them is accepted
      // but not read.
      const bool needsThreshold = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
      if (needsThreshold) {
        auto thresholdScope = ctx_.Enter("threshold");
        if (!c.contains("threshold")) ctx_.Error("this condition needs a \"threshold\"");
        else Codec<float>::Read(c["threshold"], cond.threshold, ctx_);
      }
    }
  }

  std::string file_;
  LoadErrors& errors_;
  // Writes to the same list as errors_, so the count taken in Read covers errors reported either
  // way.
  ReadContext ctx_;
  // Not owned: Read sets it from its local shared_ptr before anything else uses it, and
  // ReadParameterName looks parameters up through it.
  AnimatorController* controller_ = nullptr;
};

}  // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& j, const std::string& file, LoadErrors& errors) {
  // A fresh reader for each call, so no scope or link carries over from one file to the next.
  return ControllerReader(file, errors).Read(j);
}

void RegisterAnimatorControllerLoader() {
  Assets::RegisterLoader<AnimatorController>(
      "animator controller",
      [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) -> std::shared_ptr<AnimatorController> {
        std::optional<Json> document = Content::ReadJson(contentPath, errors);
        if (!document) return nullptr;
        // The content path doubles as the file name, which gives the controller its name and its
        // errors their location.
        return ParseAnimatorController(*document, contentPath, errors);
      });
}
