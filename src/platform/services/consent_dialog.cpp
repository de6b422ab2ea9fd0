/*
 * Asks once, passes the answer on and hides its own panel, with answered_ guarding against a
 * second answer. Start takes the shortcut when the store already holds an answer.
 */
#include "platform/services/consent_dialog.h"

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/services/ads_service.h"

void ConsentDialog::Start() {
  // This path calls neither SetConsent nor onAnswered, so code waiting on the event has to check
  // answered() as well.
  if (rememberAnswerKey.empty() || PlayerStore().GetInt(rememberAnswerKey, 0) != 1) return;
  answered_ = true;
  gameObject()->SetActive(false);
}

void ConsentDialog::Answer(bool granted) {
  if (answered_) return;  // a second tap on the other button before the panel went away
  answered_ = true;
  if (AdsService* ads = AdsService::Current()) ads->SetConsent(granted);
  if (!rememberAnswerKey.empty()) {
    PlayerStore().SetInt(rememberAnswerKey, 1);
    PlayerStore().Save();
  }
  gameObject()->SetActive(false);
  // Runs last, so listeners find the answer already stored and the panel inactive.
  onAnswered.Invoke();
}

void ConsentDialog::Describe(Fields<ConsentDialog>& f) {
  f.Field("rememberAnswerKey", &ConsentDialog::rememberAnswerKey).Help("store key set to 1 once answered; empty: none");
  f.Field("onAnswered", &ConsentDialog::onAnswered);
  f.Method("Accept", &ConsentDialog::Accept);
  f.Method("Decline", &ConsentDialog::Decline);
}
