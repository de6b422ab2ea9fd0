#pragma once
// ConsentDialog: the advertising consent question as a panel of the scene. Its two answer
// buttons bind to Accept and Decline; the answer goes to the ads service, the panel hides
// itself, and onAnswered runs (the loading screen goes on from there). If the scene names a
// store key in rememberAnswerKey, answering stores 1 under it (whatever the answer) and a
// later run that finds it there hides the panel without asking again.

#include <string>

#include "platform/content/bound_event.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class ConsentDialog : public Script {
 public:
  /// A key of the player's store; empty: the answer is not remembered.
  std::string rememberAnswerKey;
  BoundEvent onAnswered;

  void Start() override;
  void Accept() { Answer(true); }
  void Decline() { Answer(false); }
  /// True once the question was answered now or in an earlier run.
  bool answered() const { return answered_; }

  static void Describe(Fields<ConsentDialog>& f);

 private:
  void Answer(bool granted);
  bool answered_ = false;
};
