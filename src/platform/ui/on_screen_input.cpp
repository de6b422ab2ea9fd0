/*
 * Forwards each write to the current engine's input, looked up afresh on every call so no engine
 * pointer is kept here, and drops it when the axis or button name is empty.
 */
#include "platform/ui/on_screen_input.h"

#include "platform/app/engine.h"

namespace OnScreenInput {

void SetAxis(std::string_view axis, float value) {
  if (Engine* engine = Engine::TryCurrent(); engine && !axis.empty())
    engine->input().SetAxis(InputSource::OnScreen, axis, value);
}

void AddAxisDelta(std::string_view axis, float delta) {
  if (Engine* engine = Engine::TryCurrent(); engine && !axis.empty())
    engine->input().AddAxisDelta(InputSource::OnScreen, axis, delta);
}

void SetButton(std::string_view button, bool held) {
  if (Engine* engine = Engine::TryCurrent(); engine && !button.empty())
    engine->input().SetButton(InputSource::OnScreen, button, held);
}

// Callers multiply by this, so the fallback of 1 leaves their delta unchanged.
float LookSensitivity() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->input().lookSensitivity() : 1.0f;
}

}  // namespace OnScreenInput
