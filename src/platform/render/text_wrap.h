#pragma once
// How a text block breaks into lines: at its own line breaks, then between words so that each
// line fits the rectangle's width. A word never breaks inside: one wider than the whole line
// stands on a line of its own and runs over, so "TRANSFORM" on a narrow button stays one word.

#include <functional>
#include <string_view>
#include <vector>

/// The lines of `text` (views into it), each as wide as `measure` says at most `width` unless
/// it is a single word. Spaces between the words at a break are dropped; a width of 0 or less
/// breaks only at line breaks.
std::vector<std::string_view> WrapText(std::string_view text, float width,
                                       const std::function<float(std::string_view)>& measure);
