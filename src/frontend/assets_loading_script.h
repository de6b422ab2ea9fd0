#pragma once
// AssetsLoadingScript: the loading screen of the start scene. It shows its instruction lines one
// after another, two seconds each, while its bar fills in steps of 0.1 s, then opens the main menu
// two seconds after the last line. A player who answered the consent question in an earlier run
// goes straight in (one second's wait); a first-time player's answer starts it (StartDisclaimer,
// bound to the consent dialog's answer).

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/script.h"

class Image;
class Text;
template <class T>
class Fields;

class AssetsLoadingScript : public Script {
 public:
  /// The store key the consent dialog sets to 1 once the player has answered.
  static constexpr const char* kConsentKey = "ConsentAccepted";
  /// Seconds each line shows; the bar takes kStepsPerLine steps of kBarStep seconds per line.
  static constexpr float kLineSeconds = 2.0f;
  static constexpr float kBarStep = 0.1f;
  static constexpr int kStepsPerLine = 20;
  static constexpr int kMainMenuScene = 1;

  std::vector<std::string> Instructions;
  Ref<Text> ShowText;
  /// Index of the next line to show.
  int i = 0;
  Ref<Image> FillBar;
  float incrementvalue = 0;

  void Start() override;
  void StartDisclaimer();
  void StartLoading();
  void barset();

  static void Describe(Fields<AssetsLoadingScript>& f);

 private:
  Routine Start_Disclaimer();
  Routine waitforchange();
};
