#include <array>
#include <string_view>

#include "platform/input/virtual_input.h"

namespace {

// Indexed by KeyCode; the names are the enum members letter for letter.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// A name left out would shift every later name down by one and leave the last entry empty.
static_assert(kKeyNames[static_cast<std::size_t>(KeyCode::F12)] == "F12");
static_assert(kKeyNames[static_cast<std::size_t>(KeyCode::Space)] == "Space");
static_assert(kKeyNames[static_cast<std::size_t>(KeyCode::Alpha0)] == "Alpha0");

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
  }
  return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : std::string_view{};
}
