/*
 * Tracks where a reader is, as a file and a JSON pointer, and collects links to be resolved later.
 * Scope and FileScope save the position, change it and put it back when destroyed, so they must
 * end in the reverse order of their creation.
 */
#include "platform/content/context.h"

namespace {

// "/A/B", "./A/B", "./" or "." with no empty segments.
bool IsLinkPath(const std::string& path) {
  std::string_view rest;
  if (path == "." || path == "./") return true;
  if (path.starts_with("./")) rest = std::string_view(path).substr(2);
  else if (path.starts_with("/")) rest = std::string_view(path).substr(1);
  else return false;
  // A bare "/" names no object and is refused, while "./" was accepted above as the base itself.
  if (rest.empty()) return false;
  std::size_t start = 0;
  // The "<=" lets a trailing slash be seen: for "A/", start becomes 2, equal to the size, and the
  // empty last segment is refused.
  while (start <= rest.size()) {
    const std::size_t slash = rest.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? rest.size() : slash;
    if (end == start) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

void ReadContext::Expected(std::string_view what, const Json& got) {
  Error("expected " + std::string(what) + ", got " + DescribeJson(got));
}

ReadContext::Scope::Scope(ReadContext& ctx, const std::string& token) : ctx_(ctx), saved_(ctx.pointer_) {
  ctx_.pointer_ = JsonPointerJoin(saved_, token);
}

ReadContext::Scope::Scope(ReadContext& ctx, std::size_t index) : ctx_(ctx), saved_(ctx.pointer_) {
  ctx_.pointer_ = JsonPointerJoin(saved_, index);
}

ReadContext::FileScope::FileScope(ReadContext& ctx, std::string file, std::string pointer)
    : ctx_(ctx), savedFile_(std::move(ctx.file_)), savedPointer_(std::move(ctx.pointer_)) {
  ctx_.file_ = std::move(file);
  ctx_.pointer_ = std::move(pointer);
}

ReadContext::FileScope::~FileScope() {
  ctx_.file_ = std::move(savedFile_);
  ctx_.pointer_ = std::move(savedPointer_);
}

PendingLink* ReadContext::DeferLink(std::string path, std::string component,
                                    std::function<std::string(GameObject&)> assign) {
  if (!IsLinkPath(path)) {
    Error("expected a link path like \"/A/B\" or \"./A/B\", got " + QuoteJson(path));
    return nullptr;
  }
  const bool relative = path.front() == '.';
  if (relative && !linkBase) {
    Error("a \"./\" link is only allowed inside a prefab (got " + QuoteJson(path) + ")");
    return nullptr;
  }
  // The file and pointer are copied into the link, because the scopes that set them will have
  // ended when it is resolved and an error must still name the place.
  links.push_back({file_, pointer_, std::move(path), std::move(component), relative ? linkBase : nullptr,
                   std::move(assign), false});
  return &links.back();
}
