#pragma once
// Where the on-screen controls write: the running engine's virtual input, as the OnScreen
// source. Without an engine (a control used outside the frame loop) nothing is written.

#include <string_view>

namespace OnScreenInput {

void SetAxis(std::string_view axis, float value);
void AddAxisDelta(std::string_view axis, float delta);
void SetButton(std::string_view button, bool held);
/// The player's look sensitivity (1 without an engine).
float LookSensitivity();

}  // namespace OnScreenInput
