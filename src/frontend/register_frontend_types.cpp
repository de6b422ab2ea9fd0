/*
 * Makes the front end's script types known to the global registry under fixed names, once however
 * often it is called.
 */
#include "frontend/register_frontend_types.h"

#include "frontend/ads.h"
#include "frontend/assets_loading_script.h"
#include "frontend/exit_dialog.h"
#include "frontend/icon_ads.h"
#include "frontend/level_select.h"
#include "frontend/main_menu.h"
#include "frontend/privacy_script.h"
#include "frontend/rating_dialog.h"
#include "frontend/tapto_play_script.h"
#include "frontend/text_settings.h"
#include "platform/content/registry.h"
#include "platform/services/register_services_types.h"

void RegisterFrontendTypes() {
  // The lambda runs only when this static is first initialized; later calls skip it.
  static const bool registered = [] {
    RegisterServicesTypes();  // with the UI types
    Registry& r = Registry::Global();
    // Ads is an entry of ExitDialog's array, not a script, hence Record.
    r.Record<Ads>("Ads");
    // The checks in front_end_checks.cpp compare type names such as "IconAds" and "LevelSelect",
    // so keep both sides alike.
    r.Component<AssetsLoadingScript>("AssetsLoadingScript");
    r.Component<TaptoPlayScript>("TaptoPlayScript");
    r.Component<PrivacyScript>("PrivacyScript");
    r.Component<TextSettings>("TextSettings");
    r.Component<MainMenu>("MainMenu");
    r.Component<RatingDialog>("RatingDialog");
    r.Component<LevelSelect>("LevelSelect");
    r.Component<IconAds>("IconAds");
    r.Component<ExitDialog>("ExitDialog");
    return true;
  }();
  (void)registered;
}
