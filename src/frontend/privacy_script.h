#pragma once
// PrivacyScript: a privacy-policy link on a button. An empty PrivacyPolicyLink takes the build's
// fallback address before the first frame. Either may be an address or a name of content/links.json.

#include <string>

#include "platform/core/script.h"

template <class T>
class Fields;

class PrivacyScript : public Script {
 public:
  std::string PrivacyPolicyLink;
  /// Empty in a scene: the build's fallback ("privacyPolicyFallback" of the links file).
  std::string TempPrivacyPolicyLink;

  void Awake() override;
  void Start() override;
  void PrivacyPolicy();

  static void Describe(Fields<PrivacyScript>& f);
};
