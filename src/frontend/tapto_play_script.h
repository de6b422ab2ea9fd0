#pragma once
// TaptoPlayScript: the start screen's tap-to-play button, which opens the main menu (loaded in
// the background; the start screen runs on until it is ready).

#include "platform/core/script.h"

template <class T>
class Fields;

class TaptoPlayScript : public Script {
 public:
  static constexpr const char* kMainMenuScene = "MainMenu";

  void LoadMenuScene();

  static void Describe(Fields<TaptoPlayScript>& f);
};
