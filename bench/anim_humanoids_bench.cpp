// 200 animated humanoids (21 bones each): a base layer blending idle and walk by a damped
// parameter, an upper-body layer at half weight, IK on both layers (feet, right hand, look-at
// set in OnAnimatorIK). Measured as the animation system's whole frame.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/anim/register_animation_types.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/script.h"
#include "platform/core/world.h"

namespace {

// Builds one animator controller from generated JSON and shares it between all the humanoids, each
// with its own Animator and an IKDriver that points at it. The clips address bones by the paths of
// the same HumanoidAvatar the Animators are given. After one full engine tick, each timed
// iteration only writes the blend parameter and the look-at phase and calls the animation system's
// AfterUpdate directly, so the rest of the engine's frame stays out of the figure.
constexpr int kHumanoids = 200;

// The last key repeats the first, so a looping clip has no jump at its end. The axis must be 0, 1
// or 2, since it indexes the three Euler components; the other two stay 0.
std::string Track(HumanBodyBones bone, float from, float to, int axis) {
  auto euler = [axis](float v) {
    std::string e[3] = {"0", "0", "0"};
    e[axis] = std::to_string(v);
    return "[" + e[0] + ", " + e[1] + ", " + e[2] + "]";
  };
  return R"({"path": ")" + HumanoidAvatar()->path(bone) + R"(", "rotation": [{"time": 0, "value": )" + euler(from) +
         R"(}, {"time": 0.5, "value": )" + euler(to) + R"(}, {"time": 1, "value": )" + euler(from) + "}]}";
}

// A clip keying every bone of the humanoid, so sampling does the full work.
std::string FullBodyClip(float swing) {
  std::string tracks;
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const auto bone = static_cast<HumanBodyBones>(b);
    if (HumanoidAvatar()->path(bone).empty()) continue;
    // The separator goes before every track but the first, so a skipped bone leaves no stray comma
    // in the JSON. Neighbouring bones turn about different axes: bone 4 uses axis 1.
    tracks += (tracks.empty() ? "" : ", ") + Track(bone, -swing, swing, b % 3);
  }
  return R"({"length": 1, "loop": true, "tracks": [)" + tracks + "]}";
}

std::string Controller() {
  return R"({"parameters": [{"name": "forward", "type": "float"}],
    "layers": [
      {"name": "Base", "ikPass": true, "states": [{"name": "Move", "blendTree": {"type": "1D", "parameter": "forward", "children": [
        {"clip": )" + FullBodyClip(5) + R"(, "threshold": 0}, {"clip": )" + FullBodyClip(25) + R"(, "threshold": 1}]}}]},
      {"name": "Upper", "weight": 0.5, "mask": ["Hips/Spine"], "ikPass": true,
       "states": [{"name": "Aim", "clip": )" + FullBodyClip(15) + R"(}]}]})";
}

class IKDriver : public Script {
 public:
  // Used without a null check in OnAnimatorIK, so it must be set before the first tick.
  Animator* animator = nullptr;
  // Radians; starting it at the humanoid's index keeps the heads from swaying in step.
  float phase = 0;
  void OnAnimatorIK(int) override {
    const Vector3 p = transform()->position();
    animator->SetIKPosition(AvatarIKGoal::LeftFoot, p + Vector3(-0.1f, 0.1f, 0.05f));
    animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
    animator->SetIKPosition(AvatarIKGoal::RightFoot, p + Vector3(0.1f, 0.1f, -0.05f));
    animator->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1);
    animator->SetIKPosition(AvatarIKGoal::RightHand, p + Vector3(0.3f, 1.3f, 0.4f));
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.8f);
    animator->SetLookAtPosition(p + Vector3(std::sin(phase), 1.6f, 3));
    animator->SetLookAtWeight(1, 0.3f, 1, 0, 0.5f);
  }
};

void BM_AnimateHumanoids(benchmark::State& state) {
  Debug::SetConsoleOutput(false);
  RegisterAnimationTypes();
  AnimationSystem animation;
  Engine engine{EngineConfig{}};
  // The system is declared before the engine, so it outlives the engine that uses it.
  engine.AddSystem(animation);
  LoadErrors errors;
  std::shared_ptr<const AnimatorController> controller =
      ParseAnimatorController(Json::parse(Controller()), "bench.controller.json", errors);
  if (!controller) {
    state.SkipWithError(errors.ToString().c_str());
    return;
  }
  std::vector<Animator*> animators;
  std::vector<IKDriver*> drivers;
  for (int i = 0; i < kHumanoids; ++i) {
    GameObject* o = engine.world().CreateGameObject("Humanoid " + std::to_string(i));
    // Rows of 20, 2 m apart: humanoid 45 stands at (10, 0, 4).
    o->transform()->SetPosition({static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
    BuildHumanoidSkeleton(*o);
    Animator* a = o->AddComponent<Animator>();
    a->SetAvatar(HumanoidAvatar());
    a->SetController(controller);
    IKDriver* d = o->AddComponent<IKDriver>();
    d->animator = a;
    d->phase = static_cast<float>(i);
    animators.push_back(a);
    drivers.push_back(d);
  }
  engine.Tick(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < animators.size(); ++i) {
      // The target flips every 60 frames: 0 for frames 1 to 59, 1 for 60 to 119, then 0 again. The
      // 0.2 s damping spreads each flip over many frames, which keeps both clips in the blend.
      animators[i]->SetFloat("forward", (frame / 60) % 2 ? 1.0f : 0.0f, 0.2f, 1.0f / 60);
      drivers[i]->phase += 0.02f;
    }
    animation.AfterUpdate(1.0f / 60);
  }
  state.counters["humanoids"] = kHumanoids;
  state.counters["bones"] = kHumanoidSkeletonBones;
}
BENCHMARK(BM_AnimateHumanoids)->Unit(benchmark::kMillisecond);

}  // namespace
