#pragma once
// RatingDialog: the names and answer codes of a rate-us prompt. The game asks no rating
// question, so nothing reads or writes these keys; the dialog object is kept for the scene.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"

template <class T>
class Fields;

class RatingDialog : public Script {
 public:
  static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
  static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
  static constexpr int RATING_RESPONSE_RATEUS = 1;
  static constexpr int RATING_RESPONSE_LATER = 2;
  static constexpr int RATING_RESPONSE_NO = 3;

  Ref<GameObject> RateUsDilog;

  static void Describe(Fields<RatingDialog>& f);
};
