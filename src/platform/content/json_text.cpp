#include "platform/content/json.h"

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string: {
      // Long strings are cut so one bad value does not flood the message.
      constexpr std::size_t kShown = 40;
      const std::string& text = value.get_ref<const std::string&>();
      if (text.size() <= kShown) return value.dump();
      return Json(text.substr(0, kShown)).dump() + "...";
    }
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}
