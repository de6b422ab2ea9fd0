#pragma once
// Small component and record types the content tests read from files: one field of every kind,
// named methods for bound calls, a lifecycle log, read-only (computed) fields and a named global.

#include <optional>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/bound_event.h"
#include "platform/content/registry.h"
#include "platform/content/text_asset.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

enum class Speed { Slow, Fast };

/// Something that can be hit; Health implements it (links may name interfaces).
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void Hit(int amount) = 0;
};

struct Waypoint {
  int Objective = 1;
  float time = 3;
  std::string Instruction;
  Ref<Transform> SpawnPoint;

  static void Describe(Fields<Waypoint>& f);
};

class Health : public Script, public IDamageable {
 public:
  float startingHealth = 100;
  int lives = 3;
  std::vector<std::string> calls;  // what bound calls did, in order

  void Heal() { calls.push_back("Heal"); }
  void Damage(int amount) { calls.push_back("Damage " + std::to_string(amount)); }
  void Scale(float factor) { calls.push_back("Scale " + std::to_string(factor)); }
  void Shield(bool on) { calls.push_back(on ? "Shield on" : "Shield off"); }
  void Say(std::string text) { calls.push_back("Say " + text); }
  void Hit(int amount) override { lives -= amount; }

  static void Describe(Fields<Health>& f);
};

/// One field of every kind a file can hold.
class Gauge : public Script {
 public:
  bool flag = false;
  int count = 0;
  float level = 0.5f;
  double precise = 0;
  std::string label = "gauge";
  Speed speed = Speed::Slow;
  Vector2 size{1, 1};
  Vector3 offset{0, 0, 0};
  Vector4 weights{0, 0, 0, 0};
  Quaternion turn{1, 0, 0, 0};
  Color tint = Color::white();
  LayerMask mask;
  Waypoint point;
  std::vector<Waypoint> points;
  std::vector<int> numbers;
  Ref<GameObject> other;
  Ref<Transform> spot;
  Ref<Health> health;
  Ref<IDamageable> damageable;
  Asset<const TextAsset> note;
  BoundEvent onFire;
  float ratio = 0;  // hinted 0..1

  static void Describe(Fields<Gauge>& f);
};

/// Records its lifecycle in a shared log ("Awake A", "OnDisable A", ...) and counts live instances.
class Recorder : public Script {
 public:
  Recorder() { ++alive; }
  ~Recorder() override { --alive; }
  std::string id;
  Ref<GameObject> peer;
  Ref<Recorder> partner;

  void Awake() override { log.push_back("Awake " + id); }
  void OnEnable() override { log.push_back("OnEnable " + id); }
  void Start() override { log.push_back("Start " + id); }
  void OnDisable() override { log.push_back("OnDisable " + id); }
  void OnDestroy() override { log.push_back("OnDestroy " + id); }
  void Ping() { log.push_back("Ping " + id); }

  static inline std::vector<std::string> log;
  static inline int alive = 0;
  static void Describe(Fields<Recorder>& f);
};

/// A clip of rounds: a stored count and a read-only "empty" computed from it.
struct Clip {
  int rounds = 0;

  static void Describe(Fields<Clip>& f);
};

/// Stored settings beside read-only values computed from them: "doubled" (count x 2) and "note"
/// (the label, null while it is empty).
class Counter : public Script {
 public:
  int count = 0;
  float reading = 0;
  std::string label;
  Clip clip;

  static void Describe(Fields<Counter>& f);
};

/// Takes Counter's description through Inherit.
class SpareCounter : public Counter {
 public:
  static void Describe(Fields<SpareCounter>& f) { f.Inherit<Counter>(); }
};

/// A process-wide record read as the named global "Scoreboard"; no live instance while `current`
/// is null.
struct Scoreboard {
  int points = 0;
  static inline Scoreboard* current = nullptr;

  static void Describe(Fields<Scoreboard>& f);
};

/// A component type nobody registers (Instantiate skips it with an error line).
class Unlisted : public Script {};

/// Registers the types above and the engine's own (once).
void RegisterContentTestTypes();
