#pragma once
// Components for the scene loading tests: a lifecycle tracker and a gate that holds the loading
// thread inside a scene build until the test lets it go on.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

/// Logs its lifecycle ("Awake menu", "OnDestroy menu", ...) and counts its Updates by id.
class Tracker : public Script {
 public:
  std::string id;
  Ref<GameObject> peer;

  void Awake() override { log.push_back("Awake " + id); }
  void OnEnable() override { log.push_back("OnEnable " + id); }
  void Start() override { log.push_back("Start " + id); }
  void Update() override { ++updates[id]; }
  void OnDisable() override { log.push_back("OnDisable " + id); }
  void OnDestroy() override { log.push_back("OnDestroy " + id); }

  static inline std::vector<std::string> log;
  static inline std::map<std::string, int> updates;
  static void Describe(Fields<Tracker>& f);
};

/// While closed, each Gate made (on whichever thread builds the scene) waits for one permit.
/// Waits give up after a few seconds so a failing test cannot hang.
class Gate : public Component {
 public:
  Gate();
  static void Close();
  /// Lets `count` more gates through.
  static void Release(int count);
  /// Opens for good (and wakes every waiter).
  static void Open();

 private:
  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline bool closed_ = false;
  static inline int permits_ = 0;
};

void RegisterSceneTestTypes();
