/*
 * Settles the link in two steps before it can be clicked. Awake fills an empty temporary link with
 * the fallback, and Start copies that into an empty main link, so the copy has to come second.
 */
#include "frontend/privacy_script.h"

#include "frontend/game_links.h"
#include "platform/content/registry.h"

void PrivacyScript::Describe(Fields<PrivacyScript>& f) {
  f.Field("PrivacyPolicyLink", &PrivacyScript::PrivacyPolicyLink).Help("an address or a name of links.json");
  f.Field("TempPrivacyPolicyLink", &PrivacyScript::TempPrivacyPolicyLink)
      .Help("used when PrivacyPolicyLink is empty; empty: the build's fallback address");
  f.Method("PrivacyPolicy", &PrivacyScript::PrivacyPolicy);
}

void PrivacyScript::Awake() {
  if (TempPrivacyPolicyLink.empty()) TempPrivacyPolicyLink = GameLinks::Address(GameLinks::kPrivacyPolicyFallback);
}

void PrivacyScript::Start() {
  // A main link set in the scene takes precedence.
  if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
}

void PrivacyScript::PrivacyPolicy() { GameLinks::Open(PrivacyPolicyLink); }
