#pragma once
// QuestManager: activates the quest of the level being played (level n's quest at index n-1).

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

namespace QuestSystem {

class Quest;

class QuestManager : public Script {
 public:
  std::vector<Ref<Quest>> quest;

  void Start() override;

  static void Describe(Fields<QuestManager>& f);
};

}  // namespace QuestSystem
