/*
 * Fills the global Registry with the names of the UI enums and components, and has the sprite and
 * font loaders registered in the same pass. The whole pass hangs on one static flag, so calling it
 * repeatedly costs only a check.
 */
#include "platform/ui/register_ui_types.h"

#include "platform/content/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/look_pad.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

void RegisterUiTypes() {
  // The initialiser of a function-level static runs on the first call only, and the language makes
  // concurrent first callers wait for it. If it throws, the flag stays unset and the next call
  // starts again from the top.
  static const bool registered = [] {
    Registry& r = Registry::Global();
    // These name and value pairs are written by hand, so an enumerator added to the enum has no
    // name in the registry until it gets an entry here.
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
    r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial90", FillMethod::Radial90},
                                      {"Radial180", FillMethod::Radial180},
                                      {"Radial360", FillMethod::Radial360}});
    r.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                {"RightToLeft", SliderDirection::RightToLeft},
                                                {"BottomToTop", SliderDirection::BottomToTop},
                                                {"TopToBottom", SliderDirection::TopToBottom}});
    r.Enum<CanvasScaling>("CanvasScaling", {{"MatchSmaller", CanvasScaling::MatchSmaller},
                                            {"MatchWidth", CanvasScaling::MatchWidth},
                                            {"MatchHeight", CanvasScaling::MatchHeight}});
    RegisterSpriteLoader();
    RegisterFontLoader();
    // Selectable has no entry of its own: LookPad and Slider bring in its fields through Inherit
    // in their Describe.
    r.Component<RectTransform>("RectTransform");
    r.Component<Canvas>("Canvas");
    r.Component<CanvasGroup>("CanvasGroup");
    r.Component<Text>("Text");
    r.Component<Image>("Image");
    r.Component<Slider>("Slider");
    // Key names are generated, unlike the enums above. The loop relies on KeyCode values running
    // from 0 without gaps up to Count, which is itself left out: with a Count of 3 it would add 0,
    // 1 and 2.
    std::vector<std::pair<std::string, KeyCode>> keys;
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k)
      keys.emplace_back(std::string(KeyCodeName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k));
    r.Enum<KeyCode>("KeyCode", std::move(keys));
    r.Component<Button>("Button");
    r.Component<HoldButton>("HoldButton");
    r.Component<Joystick>("Joystick");
    r.Component<LookPad>("LookPad");
    return true;
  }();
  (void)registered;
}
