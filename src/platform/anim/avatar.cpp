/*
 * Reads a map from humanoid bones to transform paths and registers that reader with the asset
 * system. Bad entries are reported and skipped so one pass can list several mistakes, but an
 * avatar is returned only if the pass added no error. The scopes opened along the way give each
 * message its place in the JSON.
 */
#include "platform/anim/avatar.h"

#include "platform/content/asset.h"
#include "platform/content/content_folder.h"
#include "platform/content/context.h"

std::shared_ptr<Avatar> ParseAvatar(const Json& j, const std::string& file, LoadErrors& errors) {
  // The list may already hold errors from earlier reads, so success is judged by growth, not by
  // emptiness.
  const std::size_t before = errors.size();
  ReadContext ctx(file, errors);
  if (!j.is_object() || !j.contains("bones")) {
    ctx.Expected("an avatar {\"bones\": {\"Hips\": \"path\", ...}}", j);
    return nullptr;
  }
  for (const auto& [name, value] : j.items()) {
    if (name == "bones") continue;
    auto scope = ctx.Enter(name);
    ctx.Error("unknown avatar field " + Json(name).dump() + " (an avatar has \"bones\")");
  }
  auto avatar = std::make_shared<Avatar>();
  auto bonesScope = ctx.Enter("bones");
  const Json& bones = j["bones"];
  if (!bones.is_object()) {
    ctx.Expected("an object of humanoid bone name to transform path", bones);
    return nullptr;
  }
  for (const auto& [name, value] : bones.items()) {
    auto scope = ctx.Enter(name);
    std::optional<HumanBodyBones> bone = HumanBoneFromName(name);
    if (!bone) {
      ctx.Error("no humanoid bone is called " + Json(name).dump() + " (Hips, Spine, Chest, Neck, Head, LeftUpperArm, ...)");
      continue;
    }
    // An empty path is refused because Avatar::path uses "" for a bone that is not mapped.
    if (!value.is_string() || value.get<std::string>().empty()) {
      ctx.Expected("a transform path such as \"Hips/Spine\"", value);
      continue;
    }
    avatar->SetPath(*bone, value.get<std::string>());
  }
  return errors.size() == before ? avatar : nullptr;
}

void RegisterAvatarLoader() {
  Assets::RegisterLoader<Avatar>(
      "avatar", [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) -> std::shared_ptr<Avatar> {
        std::optional<Json> document = Content::ReadJson(contentPath, errors);
        if (!document) return nullptr;
        return ParseAvatar(*document, contentPath, errors);
      });
}
