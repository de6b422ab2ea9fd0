/*
 * Binds a quest's texts and its completion flag to field names; a quest whose flag is already set
 * makes no progress.
 */
#include "quests/quest_information.h"

#include "platform/content/registry.h"

namespace QuestSystem {

void QuestInformation::Describe(Fields<QuestInformation>& f) {
  f.Field("name", &QuestInformation::name);
  f.Field("summary", &QuestInformation::summary);
  f.Field("hint", &QuestInformation::hint);
  f.Field("dialogue", &QuestInformation::dialogue);
  f.Field("questCompleted", &QuestInformation::questCompleted);
}

}  // namespace QuestSystem
