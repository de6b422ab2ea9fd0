/*
 * Drives the loading screen with two timers that StartLoading sets off together: a coroutine that
 * shows one line and starts itself again for the next, and a repeating call that grows the bar.
 * The bar keeps pace only because its step is worked out from the number of lines. The scene
 * change depends on the coroutine alone, not on the bar being full.
 */
#include "frontend/assets_loading_script.h"

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void AssetsLoadingScript::Describe(Fields<AssetsLoadingScript>& f) {
  f.Field("Instructions", &AssetsLoadingScript::Instructions).Help("lines shown two seconds each while loading; at least one");
  f.Field("ShowText", &AssetsLoadingScript::ShowText);
  f.Field("i", &AssetsLoadingScript::i).Help("index of the next line");
  f.Field("FillBar", &AssetsLoadingScript::FillBar).Help("a filled image, 0 to 1");
  f.Field("incrementvalue", &AssetsLoadingScript::incrementvalue).Help("fill added per bar step");
  f.Method("StartDisclaimer", &AssetsLoadingScript::StartDisclaimer);
  f.Method("StartLoading", &AssetsLoadingScript::StartLoading);
  f.Method("barset", &AssetsLoadingScript::barset);
}

void AssetsLoadingScript::Start() {
  if (PlayerStore().GetInt(kConsentKey, 0) == 1) StartDisclaimer();
}

void AssetsLoadingScript::StartDisclaimer() { StartCoroutine(Start_Disclaimer()); }

Routine AssetsLoadingScript::Start_Disclaimer() {
  co_await WaitForSeconds(1.0f);
  StartLoading();
}

void AssetsLoadingScript::StartLoading() {
  if (Instructions.empty()) {
    // Nothing could be shown, and the menu would never open: say so instead of hanging silently.
    Debug::LogError("AssetsLoadingScript on " + gameObject()->path() + ": no Instructions to show");
    return;
  }
  if (FillBar) FillBar->SetFillAmount(0);
  // With 4 lines the step is 1 / (4 x 20) = 0.0125, so 80 steps of 0.1 s fill the bar in about 8
  // s, some two seconds before the menu opens.
  incrementvalue = 1.0f / (static_cast<float>(Instructions.size()) * kStepsPerLine);
  StartCoroutine(waitforchange());
  InvokeRepeating(&AssetsLoadingScript::barset, kBarStep, kBarStep);
}

void AssetsLoadingScript::barset() {
  if (FillBar) FillBar->SetFillAmount(FillBar->fillAmount() + incrementvalue);
}

Routine AssetsLoadingScript::waitforchange() {
  const int count = static_cast<int>(Instructions.size());
  // A second cycle started beside this one may have moved i past the end already.
  if (ShowText && i >= 0 && i < count) ShowText->text = Instructions[static_cast<std::size_t>(i)];
  // Moves on before the wait, so the test below asks whether another line is left. With 2 lines
  // the first pass leaves i at 1 and starts a second; that one leaves it at 2 and goes on to load
  // the menu.
  ++i;
  co_await WaitForSeconds(kLineSeconds);
  if (i < count) {
    StartCoroutine(waitforchange());
    co_return;
  }
  co_await WaitForSeconds(kLineSeconds);
  SceneManager::LoadScene(kMainMenuScene);
}
