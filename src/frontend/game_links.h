#pragma once
// GameLinks: the outside addresses the front end opens (the game's store page, the maker's page,
// the privacy policy and its fallback, the promoted apps), kept as named settings of the build in
// content/links.json: { "links": { "storePage": "market://details?id=...", ... } }.
// A front-end field or button argument that holds an address may hold a link's name instead;
// Address() turns a name into its address, and anything else is taken as an address already.
// Every address goes through Application::OpenURL, which opens only http, https and market ones.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/load_error.h"

namespace GameLinks {

inline constexpr std::string_view kFile = "links.json";
// The names the front end's code asks for.
inline constexpr std::string_view kStorePage = "storePage";
inline constexpr std::string_view kDeveloperPage = "developerPage";
inline constexpr std::string_view kPrivacyPolicy = "privacyPolicy";
inline constexpr std::string_view kPrivacyPolicyFallback = "privacyPolicyFallback";

/// Reads and checks the links file of the current content folder: every entry a name and an
/// address OpenURL accepts, the four names above present. Errors name the file and the entry.
std::optional<std::map<std::string, std::string>> Load(LoadErrors& errors);

/// The address `text` names in `links`, or `text` itself when it names none of them.
std::string Resolve(const std::map<std::string, std::string>& links, std::string_view text);

/// The address of a link name, or `text` itself when it names no link. The file is read once per
/// content folder; a broken or missing file is logged once and leaves every text as it is.
std::string Address(std::string_view text);

/// Opens the address of `text` (a link name or an address); false when it was refused.
bool Open(std::string_view text);

}  // namespace GameLinks
