#pragma once
// AnimatorController: the shared, read-only description of an animation state machine:
// parameters, layers, states (a clip or a blend tree), transitions. Animators play it; each
// keeps its own parameter values, times and behaviour copies. A file ("anim/robot.controller.json"):
//   {"parameters": [{"name": "forward", "type": "float", "default": 0}, {"name": "jump", "type": "trigger"}],
//    "layers": [{"name": "Base", "defaultState": "Idle", "ikPass": true,
//                "states": [{"name": "Idle", "clip": "anim/idle.clip.json",
//                            "transitions": [{"to": "Walk", "conditions": [{"parameter": "forward", "mode": "greater", "threshold": 0.1}],
//                                             "duration": 0.2}]},
//                           {"name": "Walk", "blendTree": {"type": "1D", "parameter": "forward",
//                                                          "children": [{"clip": "anim/walk.clip.json", "threshold": 0.5}, ...]}}],
//                "anyStateTransitions": [{"to": "Death", "conditions": [{"parameter": "dead", "mode": "if"}]}]},
//               {"name": "Aim", "weight": 0, "mask": ["Hips/Spine"], "blending": "override", "states": [...]}]}
// A clip is a content path or an inline clip object. Transition durations are seconds; exit times
// are normalised (1 = the end of the first pass).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_hash.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/content/json.h"
#include "platform/content/load_error.h"
#include "platform/math/types.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// if / ifNot test a bool or trigger; greater / less a float or int; equals / notEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct StateTransition {
  int destination = -1;  // state index in the same layer
  std::vector<TransitionCondition> conditions;
  /// Normalised time from which the transition may fire (on a looping state below 1: in every pass).
  std::optional<float> exitTime;
  float duration = 0;  // seconds of cross-fade; 0 switches at once
  float offset = 0;    // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

enum class BlendTreeKind { Simple1D, Freeform2D };

struct BlendTreeChild {
  std::shared_ptr<const AnimationClip> clip;
  float threshold = 0;       // 1D
  Vector2 position{0.0f};    // 2D
  float timeScale = 1;
};

struct BlendTree {
  BlendTreeKind kind = BlendTreeKind::Simple1D;
  int parameterX = -1;  // the 1D parameter, or the 2D x
  int parameterY = -1;  // 2D only
  std::vector<BlendTreeChild> children;  // 1D: in threshold order
};

struct StateBehaviourSlot {
  const StateBehaviourType* type = nullptr;
  std::shared_ptr<const StateMachineBehaviour> prototype;  // settings from the file; animators copy it
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  int fullPathHash = 0;  // "Layer.State"
  int tagHash = 0;
  std::shared_ptr<const AnimationClip> clip;  // or a blend tree; neither: an empty state
  std::optional<BlendTree> blendTree;
  float speed = 1;
  std::optional<bool> loop;  // absent: the clip's own setting
  std::vector<StateBehaviourSlot> behaviours;
  std::vector<StateTransition> transitions;
};

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  int nameHash = 0;
  float weight = 1;  // starting weight; the base layer always counts fully
  /// Track paths this layer animates, each with everything below it; empty: every bone.
  std::vector<std::string> mask;
  AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
  bool ikPass = false;
  int defaultState = -1;
  std::vector<AnimatorState> states;
  std::vector<StateTransition> anyStateTransitions;

  /// The state with that name hash (short or "Layer.State"), or -1.
  int FindState(int hash) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// The parameter with that name hash, or -1.
  int FindParameter(int hash) const;
  /// The layer with that name hash, or -1.
  int FindLayer(int hash) const;
  /// Every clip any state or blend tree plays, each once.
  std::vector<const AnimationClip*> Clips() const;
};

/// Reads a controller; clips named by path load through the asset cache. nullptr with errors
/// (file and JSON pointer) when anything is wrong.
std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& j, const std::string& file, LoadErrors& errors);
/// Registers the loader of controller files.
void RegisterAnimatorControllerLoader();
