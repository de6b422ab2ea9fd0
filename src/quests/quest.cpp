/*
 * Steps through a list of objectives with one index. Start activates the first; each Update polls
 * the current one and, once it is complete, calls UpdateObjective to activate the next or close
 * the quest. Completed objectives are not switched off here, as they retire themselves.
 */
#include "quests/quest.h"

#include <string>

#include "core/singleton_pattern.h"
#include "level/level_manager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "quests/quest_objective.h"

namespace QuestSystem {

void Quest::Describe(Fields<Quest>& f) {
  f.Field("questInfo", &Quest::questInfo);
  f.Field("objectives", &Quest::objectives).Help("in the order they are played; at least one");
  f.Field("startQuest", &Quest::startQuest).Help("the quest makes progress only while set");
  f.Field("currentObjective", &Quest::currentObjective).Help("0-based, set at run time");
}

void Quest::Start() {
  currentObjective = 0;
  if (objectives.empty()) {
    Debug::LogError("Quest " + gameObject()->path() + " has no objectives; it can never be completed");
    return;
  }
  // Gaps are only logged here. Objectives before a gap can still be played.
  for (std::size_t i = 0; i < objectives.size(); ++i)
    if (!objectives[i])
      Debug::LogError("Quest " + gameObject()->path() + ": objective " + std::to_string(i) +
                      " is missing; the quest stops there");
  if (QuestObjective* first = Current()) first->gameObject()->SetActive(true);
}

// Returns null for an index outside the list as well as for an empty slot, so callers need one
// check for both.
QuestObjective* Quest::Current() const {
  if (currentObjective < 0 || currentObjective >= static_cast<int>(objectives.size())) return nullptr;
  return objectives[static_cast<std::size_t>(currentObjective)].get();
}

// The quest waits for play to start: an objective met in the intro would otherwise announce the
// next one in the pausing panel while the intro still runs on game time, and the game would stand.
void Quest::Update() {
  if (questInfo.questCompleted || !startQuest) return;
  const LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
  // Without a level manager there is no start to wait for, and the quest runs at once.
  if (level && !level->playStarted()) return;
  QuestObjective* objective = Current();
  if (!objective) return;
  // Polling comes first because this call may set isComplete, which lets the quest move on in the
  // same frame.
  objective->CheckProgress();
  if (objective->isComplete) UpdateObjective();
}

void Quest::UpdateObjective() {
  LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
  // The size is cast before subtracting, so an empty list gives -1 instead of wrapping around.
  // With 3 objectives, indices 0 and 1 advance and index 2 finishes the quest.
  if (currentObjective < static_cast<int>(objectives.size()) - 1) {
    ++currentObjective;
    QuestObjective* next = Current();
    // The index has already moved onto the empty slot, so later updates find no objective and the
    // quest stays there.
    if (!next) return;
    if (level) {
      level->ShowInstruction(next->descriptionEnd);
      if (level->Game_Elements.objectivesText) level->Game_Elements.objectivesText->text = next->description;
    }
    next->gameObject()->SetActive(true);
    return;
  }
  questInfo.questCompleted = true;
  if (level) {
    if (level->Game_Elements.objectivesText) level->Game_Elements.objectivesText->text = "Succssess";
    level->ReportObjective();
  }
  Debug::Log("QuestCompleted");
}

}  // namespace QuestSystem
