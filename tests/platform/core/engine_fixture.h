#pragma once
// A running engine with no content folder, a shared journal that probe scripts write their hooks
// into ("Awake A", "Update A", ...), and helpers to build objects and tick frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"
#include "platform/core/world.h"
#include "platform/time/time.h"

/// What happened, in order, as one line per event.
struct Journal {
  std::vector<std::string> lines;

  void Add(std::string line) { lines.push_back(std::move(line)); }
  /// The lines so far, leaving the journal empty.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
};

class Probe;
using ProbeAction = std::function<void(Probe&)>;

/// Optional actions a probe runs after writing its hook into the journal.
struct ProbeActions {
  ProbeAction awake{}, onEnable{}, start{}, fixedUpdate{}, update{}, lateUpdate{}, onDisable{}, onDestroy{};
};

/// A script that defines every per-frame and lifecycle hook and writes each call as "<Hook> <label>".
class Probe : public Script {
 public:
  Probe(Journal& journal, std::string label, ProbeActions actions = {})
      : journal_(journal), label_(std::move(label)), actions_(std::move(actions)) {}

  const std::string& label() const { return label_; }
  ProbeActions& actions() { return actions_; }
  void Note(const std::string& what) { journal_.Add(what + " " + label_); }
  Journal& journal() { return journal_; }

  void Awake() override { Run("Awake", actions_.awake); }
  void OnEnable() override { Run("OnEnable", actions_.onEnable); }
  void Start() override { Run("Start", actions_.start); }
  void FixedUpdate() override { Run("FixedUpdate", actions_.fixedUpdate); }
  void Update() override { Run("Update", actions_.update); }
  void LateUpdate() override { Run("LateUpdate", actions_.lateUpdate); }
  void OnDisable() override { Run("OnDisable", actions_.onDisable); }
  void OnDestroy() override { Run("OnDestroy", actions_.onDestroy); }

  /// A target for Invoke and InvokeRepeating.
  void Ping() { Note("Ping"); }
  void Pong() { Note("Pong"); }

 private:
  void Run(const char* hook, const ProbeAction& action) {
    Note(hook);
    if (action) action(*this);
  }

  Journal& journal_;
  std::string label_;
  ProbeActions actions_;
};

class EngineTest : public ::testing::Test {
 protected:
  /// Runs `frames` frames of `dt` real seconds each.
  void Tick(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  World& world() { return engine.world(); }

  /// A new object, a root of the active scene or the last child of `parent`.
  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }
  /// A new object carrying one probe labelled like the object.
  Probe* MakeProbe(const std::string& name, ProbeActions actions = {}, GameObject* parent = nullptr) {
    return Make(name, parent)->AddComponent<Probe>(journal, name, std::move(actions));
  }

  Journal journal;  // before the engine: probes still write into it while the engine shuts down
  Engine engine{EngineConfig{}};
};
