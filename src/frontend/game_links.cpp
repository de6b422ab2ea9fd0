/*
 * Turns link names into addresses and opens them. Open asks Address, which looks in the table
 * CachedLinks loads on first use, while the content check calls Load directly with its own error
 * list. Text that names no link passes through unchanged, which leaves Application::OpenURL to
 * accept or refuse it.
 */
#include "frontend/game_links.h"

#include <filesystem>

#include "platform/app/application.h"
#include "platform/content/content_folder.h"
#include "platform/core/log.h"

namespace GameLinks {

namespace {

// A name that code starts to use belongs here too, or a file lacking it loads without an error.
constexpr std::string_view kRequiredLinkNames[] = {kStorePage, kDeveloperPage, kPrivacyPolicy, kPrivacyPolicyFallback};

struct LinkCache {
  std::filesystem::path root;
  bool loaded = false;
  std::map<std::string, std::string> links;
};

const std::map<std::string, std::string>& CachedLinks() {
  static LinkCache cache;
  // The flag is set before loading, so a broken file leaves an empty table and is not read again
  // on each click. A changed content root does cause a reload.
  if (!cache.loaded || cache.root != Content::Root()) {
    cache.root = Content::Root();
    cache.loaded = true;
    LoadErrors errors;
    cache.links = Load(errors).value_or(std::map<std::string, std::string>{});
    for (const LoadError& e : errors.all()) Debug::LogError(e.ToString());
  }
  return cache.links;
}

}  // namespace

std::optional<std::map<std::string, std::string>> Load(LoadErrors& errors) {
  // The caller's list may already hold errors, so success means the count did not grow, not that
  // it is zero.
  const std::size_t before = errors.size();
  const std::optional<Json> json = Content::ReadJson(kFile, errors);
  if (!json) return std::nullopt;
  const std::string file(kFile);
  if (!json->is_object() || json->size() != 1 || !json->contains("links") || !(*json)["links"].is_object()) {
    errors.Add(file, "", "expected {\"links\": {\"name\": \"address\", ...}}");
    return std::nullopt;
  }
  std::map<std::string, std::string> links;
  for (const auto& [name, value] : (*json)["links"].items()) {
    const std::string pointer = "/links/" + name;
    if (!value.is_string()) {
      errors.Add(file, pointer, "expected an address, got " + value.dump());
      continue;
    }
    const std::string address = value.get<std::string>();
    if (!Application::IsOpenableURL(address)) {
      errors.Add(file, pointer, "\"" + address + "\" is not an address the game opens (http, https or market, no spaces)");
      continue;
    }
    links[name] = address;
  }
  // Looks in the raw JSON, so a required link rejected above is not also reported as missing.
  for (std::string_view name : kRequiredLinkNames)
    if (!(*json)["links"].contains(std::string(name)))
      errors.Add(file, "/links", "missing the link \"" + std::string(name) + "\"");
  if (errors.size() != before) return std::nullopt;
  return links;
}

std::string Resolve(const std::map<std::string, std::string>& links, std::string_view text) {
  const auto it = links.find(std::string(text));
  return it == links.end() ? std::string(text) : it->second;
}

std::string Address(std::string_view text) { return Resolve(CachedLinks(), text); }

bool Open(std::string_view text) { return Application::OpenURL(Address(text)); }

}  // namespace GameLinks
