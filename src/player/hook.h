#pragma once
// Hook: the tow hook at the back of the player's motorbike. Backing it into a trailer's coupling
// (a trigger tagged "Tanker") connects that trailer's joint to the bike's body, so the bike tows
// it; Dettatch (the key C, or an on-screen button bound to it) lets it go where it stands. Every
// change is raised on OnAttatchTrigger. While detached, the level's progress line asks the player
// to hook the trailer again. A bike that comes back from a transformation away from its trailer
// lets it go where it stands (towing it from afar would drag it like a ghost). The hook is also the vehicle form's IKillable (a death on the bike
// loses the level) and, while the bike is out, it mends the shared hit points as the aircraft
// does: 3 every half second up to full.

#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/time/event.h"
#include "platform/time/routine.h"
#include "player/health_interfaces.h"

class ConfigurableJoint;
class Collider;
class LevelManager;
class Rigidbody;
template <class T>
class Fields;

class Hook : public Script, public IKillable {
 public:
  /// true: attached; false: detached.
  using AttatchTrigger = Event<bool /*state*/>;
  /// Raised on every attach and every detach, never for a repeated one.
  static inline AttatchTrigger OnAttatchTrigger;

  static constexpr std::string_view kAttachPrompt = "Attach The Truck Back To The Trailer";
  static constexpr float kHealSeconds = 0.5f;
  static constexpr float kHealAmount = 3;
  /// Metres the trailer's coupling may be further from the bike than when hooked, after the bike
  /// was away (a transformation), before the hook lets the trailer go.
  static constexpr float kHitchSlack = 0.5f;

  // --- settings ---
  /// The trailer's joint whose connected body is the bike while attached. Found at start when a
  /// trailer is already in tow, and taken from the trailer whose coupling the hook backs into.
  Ref<ConfigurableJoint> trailerJoint;

  // --- state ---
  /// The bike's body: the first rigid body on the hook's object or its parents.
  Ref<Rigidbody> truckRigidbody;
  /// Starts true without connecting anything (a level without a trailer never shows the prompt);
  /// a level whose trailer stands waiting sets it false.
  bool attatched = true;

  /// Connects the trailer joint to the bike. Nothing happens while attached.
  void Attatch();
  /// Lets the trailer go (it stays where it stands). Nothing happens while detached or with no
  /// trailer to let go.
  void Dettatch();
  /// A trailer stands waiting for this hook (a level's tanker came out): the hook counts as
  /// detached, so the prompt shows and backing into the coupling hooks it. No event: nothing was
  /// let go. Nothing happens while a trailer is in tow.
  void AwaitTrailer(ConfigurableJoint& joint);
  /// The bike form died: the level is lost.
  void Die() override;
  /// Adds kHealAmount every kHealSeconds while the shared hit points are below full and alive.
  Routine RestoreHealth();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  static void Describe(Fields<Hook>& f);

 private:
  /// Metres from the bike to the trailer's coupling.
  float HitchGap() const;

  Ref<LevelManager> level_;
  float hitchGap_ = 0;  // when hooked
};
