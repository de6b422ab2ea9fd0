#include "platform/content/engine_types.h"

#include "platform/content/engine_content_kinds.h"

#include <string>

#include "platform/content/prefab.h"
#include "platform/content/registry.h"
#include "platform/content/text_asset.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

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

// What the inspector shows of an object itself ("/Dialogs/LevelComplete:GameObject.activeSelf").
// Registered under "GameObject" so no component type can take that name.
void DescribeGameObject(Fields<GameObject>& f) {
  f.ReadOnly("activeSelf", &GameObject::activeSelf).Help("the object's own active flag");
  f.ReadOnly("activeInHierarchy", &GameObject::activeInHierarchy).Help("active, and so are all its parents");
  f.ReadOnly("name", &GameObject::name);
  f.ReadOnly("tag", &GameObject::tag);
  f.ReadOnly("layer", [](const GameObject& o) {
     const std::string& name = Layers::LayerToName(o.layer());
     return name.empty() ? std::to_string(o.layer()) : name;
   }).Help("the layer's name (its number when it has none)");
}

// The running engine's clock ("Time.timeScale"), as game code sees it between frames.
void DescribeClock(Fields<TimeState>& f) {
  f.ReadOnly("timeScale", &TimeState::timeScale).Help("1 is normal speed, 0 paused");
  f.ReadOnly("time", [](const TimeState& s) { return static_cast<float>(s.time); })
      .Unit("s")
      .Help("scaled game time since start");
  f.ReadOnly("unscaledTime", [](const TimeState& s) { return static_cast<float>(s.unscaledTime); })
      .Unit("s")
      .Help("real time since start");
  f.ReadOnly("frameCount", &TimeState::frameCount).Help("frames ticked; the first frame is 1");
  f.ReadOnly("deltaTime", &TimeState::deltaTime).Unit("s").Help("scaled time of this frame");
  f.ReadOnly("unscaledDeltaTime", &TimeState::unscaledDeltaTime).Unit("s");
  f.ReadOnly("fixedDeltaTime", &TimeState::fixedDeltaTime).Unit("s");
  f.ReadOnly("maximumDeltaTime", &TimeState::maximumDeltaTime).Unit("s");
}

// The scene being played ("Scene.name"), so a run through several scenes says where it is.
void DescribeActiveScene(Fields<Scene>& f) {
  f.ReadOnly("name", &Scene::name);
  f.ReadOnly("buildIndex", &Scene::buildIndex).Help("place in the build list, -1 for a scene not in it");
}

const Scene* ActiveScene() {
  World* world = World::Current();
  return world ? &world->activeScene() : nullptr;
}

}  // namespace

void RegisterEngineTypes() {
  static const bool registered = [] {
    RegisterPrefabLoader();
    RegisterTextAssetLoader();
    AddEngineContentKinds();  // after the text loader: its kind takes the loader's name
    Registry& r = Registry::Global();
    r.Component<Transform>("Transform", DescribeTransform);
    r.Record<GameObject>("GameObject", DescribeGameObject);
    r.Record<TimeState>("Time", DescribeClock);
    r.GlobalInstance<TimeState>([] { return static_cast<const TimeState*>(TimeState::Current()); });
    r.Record<Scene>("Scene", DescribeActiveScene);
    r.GlobalInstance<Scene>(ActiveScene);
    return true;
  }();
  (void)registered;
}
