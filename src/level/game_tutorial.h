#pragma once
// GameTutorial: hint messages shown one at a time, each acknowledged by the player (its button
// passes the 1-based number of the message it closes), with a 3-second gap between them; after
// the last one it reports one objective to the level manager.

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class GameTutorial : public Script {
 public:
  static constexpr float kGapSeconds = 3;

  /// The hint messages in order; at least one.
  std::vector<Ref<GameObject>> Instruction;
  /// The panel behind the messages.
  Ref<GameObject> MsgPanel;
  /// A message is on screen, waiting for its acknowledgement.
  bool nextMsg = false;
  /// 1-based number of the message the next acknowledgement must carry.
  int x = 0;

  void Start() override;
  /// Closes message `count` (1-based); any other number, or a second press, does nothing.
  void ShowInstruction(int count);

  static void Describe(Fields<GameTutorial>& f);

 private:
  Routine ShowNextMsg(int shown);
  static void SetActive(const Ref<GameObject>& object, bool active);
};
