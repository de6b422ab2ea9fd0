#pragma once
// QuestInformation: a quest's descriptive text, kept in the scene, and whether it is done.

#include <string>

#include "quests/quest_interfaces.h"

template <class T>
class Fields;

namespace QuestSystem {

class QuestInformation : public IQuestInformation {
 public:
  std::string name;
  std::string summary;
  std::string hint;
  std::string dialogue;
  bool questCompleted = false;

  const std::string& Name() const override { return name; }
  const std::string& Summary() const override { return summary; }
  const std::string& Hint() const override { return hint; }
  const std::string& Dialogue() const override { return dialogue; }
  bool QuestCompleted() const { return questCompleted; }
  void SetQuestCompleted(bool completed) { questCompleted = completed; }

  static void Describe(Fields<QuestInformation>& f);
};

}  // namespace QuestSystem
