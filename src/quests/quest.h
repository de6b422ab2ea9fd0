#pragma once
// Quest: one level's mission, an ordered list of objectives played one after the other. The
// quest object stays inactive until the quest manager activates it; then it activates its first
// objective, polls the current one every frame while startQuest is set and play has started
// (the player closed the level's opening instruction), announces each next
// objective in the level manager's pausing instruction panel, and reports one objective to the
// level manager when the last one is done.

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "quests/quest_information.h"

template <class T>
class Fields;
class QuestObjective;

namespace QuestSystem {

class Quest : public Script {
 public:
  QuestInformation questInfo;
  /// In the order they are played; at least one.
  std::vector<Ref<QuestObjective>> objectives;
  /// The quest makes progress only while this is set.
  bool startQuest = true;
  /// 0-based index of the objective being played.
  int currentObjective = 0;

  QuestInformation& QuestInfo() { return questInfo; }
  const QuestInformation& QuestInfo() const { return questInfo; }

  void Start() override;
  void Update() override;
  /// Moves on to the next objective, or finishes the quest after the last one.
  void UpdateObjective();

  static void Describe(Fields<Quest>& f);

 private:
  QuestObjective* Current() const;
};

}  // namespace QuestSystem
