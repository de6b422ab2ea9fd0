#include "platform/content/engine_types.h"

#include "platform/content/engine_content_kinds.h"

#include "platform/content/prefab.h"
#include "platform/content/registry.h"
#include "platform/content/text_asset.h"
#include "platform/core/transform.h"
#include "platform/math/conventions.h"

namespace {

// Transform is set from an object's own keys in files; registering it lets the inspector read
// it ("/Player:Transform.position"), links name it, and overrides reach a child's pose.
void DescribeTransform(Fields<Transform>& f) {
  f.Property<Vector3>(
      "localPosition", [](const Transform& t) { return t.localPosition(); },
      [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
  f.Property<Quaternion>(
      "localRotation", [](const Transform& t) { return t.localRotation(); },
      [](Transform& t, const Quaternion& v) { t.SetLocalRotation(v); });
  f.Property<Vector3>(
      "localScale", [](const Transform& t) { return t.localScale(); },
      [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
  f.Property<Vector3>(
       "position", [](const Transform& t) { return t.position(); },
       [](Transform& t, const Vector3& v) { t.SetPosition(v); })
      .Help("world position");
  f.Property<Quaternion>(
       "rotation", [](const Transform& t) { return t.rotation(); },
       [](Transform& t, const Quaternion& v) { t.SetRotation(v); })
      .Help("world rotation, Euler degrees");
}

}  // namespace

void RegisterEngineTypes() {
  static const bool registered = [] {
    RegisterPrefabLoader();
    RegisterTextAssetLoader();
    AddEngineContentKinds();  // after the text loader: its kind takes the loader's name
    Registry::Global().Component<Transform>("Transform", DescribeTransform);
    return true;
  }();
  (void)registered;
}
