/*
 * Picks one quest by the current level number and activates its object, which lets that quest
 * start. A level without a usable quest is logged and nothing is activated.
 */
#include "quests/quest_manager.h"

#include <string>

#include "core/game_manager.h"
#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "quests/quest.h"

namespace QuestSystem {

void QuestManager::Describe(Fields<QuestManager>& f) {
  f.Field("quest", &QuestManager::quest).Help("the quest of level n at index n-1");
}

void QuestManager::Start() {
  const int level = GameManager::Instance().CurrentLevel;
  // Checked before the subtraction below, so the index stays in range: with 3 quests, levels 1 to
  // 3 map to indices 0 to 2.
  if (level < 1 || level > static_cast<int>(quest.size())) {
    Debug::LogError("QuestManager: level " + std::to_string(level) + " has no quest (the manager has " +
                    std::to_string(quest.size()) + ")");
    return;
  }
  Quest* chosen = quest[static_cast<std::size_t>(level - 1)].get();
  if (!chosen) {
    Debug::LogError("QuestManager: the quest of level " + std::to_string(level) + " is missing");
    return;
  }
  chosen->gameObject()->SetActive(true);
}

}  // namespace QuestSystem
