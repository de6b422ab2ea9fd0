#pragma once
// QuestIdenifier: the identifiers a quest may carry (its source, itself, the quest it chains to).
// The quests of this game carry none; the record exists for quests that do.

#include <cstdint>

#include "quests/quest_interfaces.h"

template <class T>
class Fields;

namespace QuestSystem {

class QuestIdenifier : public IQuestIdentifier {
 public:
  std::int32_t sourceID = 0;
  std::int32_t questID = 0;
  std::int32_t chainQuestID = 0;

  std::int32_t SourceID() const override { return sourceID; }
  std::int32_t QuestID() const override { return questID; }
  std::int32_t ChainQuestID() const override { return chainQuestID; }

  static void Describe(Fields<QuestIdenifier>& f);
};

}  // namespace QuestSystem
