/*
 * Binds the three quest identifiers to the field names that scene data uses.
 */
#include "quests/quest_identifier.h"

#include "platform/content/registry.h"

namespace QuestSystem {

void QuestIdenifier::Describe(Fields<QuestIdenifier>& f) {
  f.Field("sourceID", &QuestIdenifier::sourceID);
  f.Field("questID", &QuestIdenifier::questID);
  f.Field("chainQuestID", &QuestIdenifier::chainQuestID);
}

}  // namespace QuestSystem
