#include "platform/content/json.h"

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string: {
      // Long strings are cut so one bad value does not flood the message.
      constexpr std::size_t kShown = 40;
      const std::string& text = value.get_ref<const std::string&>();
      if (text.size() <= kShown) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return Json(text.substr(0, kShown)).dump(-1, ' ', false, Json::error_handler_t::replace) + "...";
    }
    default:
      return value.dump();  // numbers, booleans and null as written
  }
}

std::string QuoteJson(std::string_view text) {
  // Replaced rather than thrown on: a name made in code need not be valid UTF-8.
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}
