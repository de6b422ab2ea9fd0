/*
 * Steps through a list of hints by passing control between button presses and a coroutine. Start
 * opens the first hint; a press with the expected number closes it and starts the gap; the
 * coroutine then opens the next hint, or reports an objective after the last. The fields nextMsg
 * and x are shared by both sides and keep them in step.
 */
#include "level/game_tutorial.h"

#include "level/level_manager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

void GameTutorial::Describe(Fields<GameTutorial>& f) {
  f.Field("Instruction", &GameTutorial::Instruction).Help("the hint messages in order");
  f.Field("MsgPanel", &GameTutorial::MsgPanel);
  f.Field("nextMsg", &GameTutorial::nextMsg);
  f.Field("x", &GameTutorial::x).Help("run time: the message the next acknowledgement must close");
  f.Method("ShowInstruction", &GameTutorial::ShowInstruction);
}

void GameTutorial::SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void GameTutorial::Start() {
  if (Instruction.empty()) {
    Debug::LogError("GameTutorial " + gameObject()->path() + " has no messages; it never reports");
    return;
  }
  SetActive(MsgPanel, true);
  SetActive(Instruction[0], true);
  nextMsg = true;
  x = 1;
}

void GameTutorial::ShowInstruction(int count) {
  // During the gap nextMsg is false, so a repeated press is dropped. The test also keeps count - 1
  // inside the list, because nextMsg is set only when hint number x exists.
  if (!nextMsg || x != count) return;
  x = count + 1;
  Time::SetTimeScale(1);
  SetActive(MsgPanel, false);
  SetActive(Instruction[static_cast<std::size_t>(count - 1)], false);
  nextMsg = false;
  StartCoroutine(ShowNextMsg(count));
}

Routine GameTutorial::ShowNextMsg(int shown) {
  co_await WaitForSeconds(kGapSeconds);
  const int messages = static_cast<int>(Instruction.size());
  // The 1-based number of the closed hint is also the index of the next one: of 3 hints, closing
  // number 2 opens Instruction[2], and closing number 3 reports.
  if (shown < messages) {
    SetActive(MsgPanel, true);
    SetActive(Instruction[static_cast<std::size_t>(shown)], true);
    nextMsg = true;
  } else if (shown == messages) {
    // The scene's own level manager only: the singleton lookup would make a fresh one (no
    // objectives left) where the scene has none, and that one would declare the level won.
    GameObject* controller = GameObject::FindWithTag("GameController");
    LevelManager* level = controller ? controller->GetComponent<LevelManager>() : nullptr;
    if (!level) {
      Debug::LogError(
          "GameTutorial: no level manager on an object tagged \"GameController\"; the tutorial is not counted");
      co_return;
    }
    level->ReportObjective();
  }
}
