/*
 * Gives the registry the promotion's picture, address and bundle id as named fields.
 */
#include "frontend/ads.h"

#include "platform/content/registry.h"

void Ads::Describe(Fields<Ads>& f) {
  f.Field("_image", &Ads::_image).Help("the promotion picture");
  f.Field("_url", &Ads::_url).Help("an address or a name of links.json");
  f.Field("BundleId", &Ads::BundleId);
}
