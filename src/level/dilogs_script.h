#pragma once
// DilogsScript: the result dialogs' buttons that leave the level at once, with no ad wait:
// retry, next level (the gameplay scene again with the next level) and main menu. Only the first
// press that leaves counts, also across the level manager's own leaving buttons.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class DilogsScript : public Script {
 public:
  /// Shown while the next scene loads.
  Ref<GameObject> LoadingScreen;

  /// Loads this scene again; the game state keeps the level.
  void RetryLevel();
  /// Nothing on the last level; otherwise loads this scene again with the next level.
  void NextLevel();
  void MainMenu();

  static void Describe(Fields<DilogsScript>& f);

 private:
  bool BeginLeaving();
};
