#include "platform/anim/ik_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/math/conventions.h"

namespace {

Vector3 AnyPerpendicular(const Vector3& v) {
  const Vector3 other = std::abs(v.x) < 0.9f ? Vec3::right : Vec3::up;
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

void SolveTwoBoneIK(const TwoBoneChain& chain, const Vector3& target, float positionWeight,
                    const Quaternion& targetRotation, float rotationWeight, const Vector3& bendHint) {
  if (!chain.upper || !chain.middle || !chain.end) return;
  positionWeight = std::clamp(positionWeight, 0.0f, 1.0f);
  rotationWeight = std::clamp(rotationWeight, 0.0f, 1.0f);

  if (positionWeight > 0) {
    const Vector3 a = chain.upper->position();
    const Vector3 b = chain.middle->position();
    const Vector3 c = chain.end->position();
    const Vector3 t = Math::Lerp(c, target, positionWeight);
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    if (upperLength > 1e-6f && lowerLength > 1e-6f) {
      // Bend the middle joint so the chain spans the distance to the target (clamped to its reach).
      const float slack = 1e-4f * (upperLength + lowerLength);
      const float reach = std::clamp(glm::length(t - a), std::abs(upperLength - lowerLength) + slack,
                                     upperLength + lowerLength - slack);
      const float bendNow = Math::Angle(a - b, c - b) * Math::Deg2Rad;  // radians, like bendWanted
      const float bendWanted = std::acos(std::clamp(
          (upperLength * upperLength + lowerLength * lowerLength - reach * reach) / (2 * upperLength * lowerLength), -1.0f,
          1.0f));
      // Turning (c - b) about (c - b) x (a - b) closes the joint; a straight limb closes away from the hint.
      Vector3 axis = glm::cross(c - b, a - b);
      if (glm::length(axis) < 1e-6f * upperLength * lowerLength) axis = glm::cross(c - b, -bendHint);
      if (glm::length(axis) < 1e-9f) axis = AnyPerpendicular(c - b);
      const Quaternion bend = Math::AngleAxis((bendNow - bendWanted) * Math::Rad2Deg, glm::normalize(axis));
      chain.middle->SetRotation(bend * chain.middle->rotation());

      // Swing the whole limb so its end points at the target.
      const Vector3 end = chain.end->position();
      if (glm::length(end - a) > 1e-6f && glm::length(t - a) > 1e-6f)
        chain.upper->SetRotation(Math::FromToRotation(end - a, t - a) * chain.upper->rotation());
    }
  }
  if (rotationWeight > 0) chain.end->SetRotation(Math::Slerp(chain.end->rotation(), targetRotation, rotationWeight));
}

void SolveLookAt(const LookAtChain& chain, const Vector3& target, const LookAtWeights& w) {
  if (!chain.head || w.weight <= 0) return;
  const float weight = std::clamp(w.weight, 0.0f, 1.0f);
  const Vector3 animatedForward = chain.head->forward();
  const float maxAngle = 180.0f * (1.0f - std::clamp(w.clamp, 0.0f, 1.0f));

  // Where the head should face: toward the target from where it is now, limited by the clamp
  // around the animated direction and scaled by the weight.
  auto goal = [&] {
    const Vector3 toTarget = target - chain.head->position();
    if (glm::length(toTarget) < 1e-6f) return animatedForward;
    Vector3 wanted = glm::normalize(toTarget);
    const float angle = Math::Angle(animatedForward, wanted);
    if (angle > maxAngle) wanted = angle > 0 ? Math::Slerp(animatedForward, wanted, maxAngle / angle) : animatedForward;
    return Math::Slerp(animatedForward, wanted, weight);
  };

  // Each bone takes its share of what is still missing; the head takes the rest of its share.
  const struct {
    Transform* bone;
    float share;
  } steps[] = {{chain.spine, 0.3f * w.body}, {chain.chest, 0.5f * w.body}, {chain.neck, 0.5f * w.head},
               {chain.head, 1.0f * w.head}};
  for (const auto& step : steps) {
    if (!step.bone || step.share <= 0) continue;
    const Quaternion turn = Math::FromToRotation(chain.head->forward(), goal());
    step.bone->SetRotation(Math::Slerp(Quat::identity, turn, std::min(step.share, 1.0f)) * step.bone->rotation());
  }

  const float eyes = std::clamp(w.eyes, 0.0f, 1.0f) * weight;
  if (eyes <= 0) return;
  for (Transform* eye : {chain.leftEye, chain.rightEye}) {
    if (!eye) continue;
    const Vector3 toTarget = target - eye->position();
    if (glm::length(toTarget) < 1e-6f) continue;
    const Quaternion turn = Math::FromToRotation(eye->forward(), toTarget);
    eye->SetRotation(Math::Slerp(Quat::identity, turn, eyes) * eye->rotation());
  }
}
