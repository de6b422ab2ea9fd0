/*
 * Finds the owning quest on Awake and, once the objective is complete, switches its object off
 * after a delay.
 */
#include "quests/quest_objective.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "quests/quest.h"

void QuestObjective::Describe(Fields<QuestObjective>& f) {
  f.Field("name", &QuestObjective::name);
  f.Field("description", &QuestObjective::description);
  f.Field("descriptionEnd", &QuestObjective::descriptionEnd);
  f.Field("isComplete", &QuestObjective::isComplete);
  f.Field("isBonus", &QuestObjective::isBonus);
}

void QuestObjective::Awake() { quest = GetComponentInParent<QuestSystem::Quest>(); }

void QuestObjective::CheckProgress() {
  if (!isComplete || retiring_) return;
  // The flag is set only if the coroutine started, so a failed start leaves a later call free to
  // try again.
  if (StartCoroutine(ActiveFalse())) retiring_ = true;
}

Routine QuestObjective::ActiveFalse() {
  co_await WaitForSeconds(kRetireSeconds);
  gameObject()->SetActive(false);
}
