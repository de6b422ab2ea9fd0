/*
 * Puts two records and three components of the quest framework into the global registry under
 * fixed string names. The strings repeat the C++ spelling, "QuestIdenifier" included, so a rename
 * must cover both.
 */
#include "quests/register_quest_types.h"

#include "platform/content/registry.h"
#include "quests/quest.h"
#include "quests/quest_identifier.h"
#include "quests/quest_information.h"
#include "quests/quest_manager.h"
#include "quests/quest_objective.h"

void RegisterQuestTypes() {
  Registry& r = Registry::Global();
  // Records first: the quest's fields name them.
  r.Record<QuestSystem::QuestInformation>("QuestInformation");
  r.Record<QuestSystem::QuestIdenifier>("QuestIdenifier");
  r.Component<QuestSystem::QuestManager>("QuestManager");
  r.Component<QuestSystem::Quest>("Quest");
  r.Component<QuestObjective>("QuestObjective");
}
