/*
 * Finds fields and methods by exact name in a linear scan, and words argument kinds for messages.
 */
#include "platform/content/type_description.h"

std::string_view MethodArgName(MethodInfo::Arg arg) {
  switch (arg) {
    case MethodInfo::Arg::None:
      return "no argument";
    case MethodInfo::Arg::Int:
      return "an int";
    case MethodInfo::Arg::Float:
      return "a float";
    case MethodInfo::Arg::Bool:
      return "a bool";
    case MethodInfo::Arg::String:
      return "a string";
  }
  return "an argument";
}

// The first match wins. The pointer leads into the vector, so it holds only while fields is not
// changed.
const FieldInfo* TypeDescription::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeDescription::FindMethod(std::string_view methodName) const {
  for (const MethodInfo& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}
