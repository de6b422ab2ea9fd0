/*
 * Registers the dialog's one field so that a scene can assign it.
 */
#include "frontend/rating_dialog.h"

#include "platform/content/registry.h"

void RatingDialog::Describe(Fields<RatingDialog>& f) {
  f.Field("RateUsDilog", &RatingDialog::RateUsDilog).Help("the rating dialog (no prompt is shown)");
}
