#pragma once
// QuestObjective: the base of every mission objective. It sits on a child object of its quest,
// is active only while it is the quest's current objective (and for 5 seconds after it
// completes), and is polled by the quest every frame through CheckProgress. A kind of objective
// overrides CheckProgress: it decides isComplete, updates its text, then calls this base
// version, which retires the objective once it is complete.

#include <string>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "quests/quest_interfaces.h"

template <class T>
class Fields;

namespace QuestSystem {
class Quest;
}

class QuestObjective : public Script, public QuestSystem::IQuestObjective {
 public:
  /// Seconds a completed objective stays active (with its event subscriptions) before it retires.
  static constexpr float kRetireSeconds = 5.0f;

  std::string name;
  /// Shown in the objective or progress text while the objective is current.
  std::string description;
  /// Shown in the pausing instruction panel when this objective becomes current (not the first).
  std::string descriptionEnd;
  /// Set by the kind of objective when its goal is met.
  bool isComplete = false;
  bool isBonus = false;
  /// The quest in this object's parents, found when the objective is first active.
  Ref<QuestSystem::Quest> quest;

  const std::string& Name() const override { return name; }
  const std::string& Description() const override { return description; }
  const std::string& DescriptionEnd() const { return descriptionEnd; }
  bool IsComplete() const override { return isComplete; }
  bool IsBonus() const override { return isBonus; }

  /// A kind that overrides Awake calls this one first.
  void Awake() override;
  /// Nothing in the base.
  void UpdateProgress() override {}
  /// Starts the retirement once the objective is complete (once per objective).
  void CheckProgress() override;

  static void Describe(Fields<QuestObjective>& f);

 private:
  Routine ActiveFalse();

  bool retiring_ = false;
};
