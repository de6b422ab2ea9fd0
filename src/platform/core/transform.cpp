/*
 * Stores position, rotation and scale relative to the parent and derives the world values from
 * them on demand. Setters change the local values and mark the object and its descendants dirty;
 * the next read rebuilds the cached matrix and world rotation, asking the parent first. World
 * setters convert into the parent's space and then follow the same path. The hierarchy itself is
 * held by the game objects, so re-parenting moves ownership between their lists and then tells the
 * world.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/scene/scene.h"

namespace {
// A glm matrix is indexed by column, and column 3 of a transform matrix holds the translation.
Vector3 Column3(const Matrix4x4& m, int c) { return Vector3(m[c]); }
}  // namespace

void Transform::MarkDirty() {
  // Children are walked even when already dirty: their version must move with every change above.
  ++version_;
  dirty_ = true;
  for (const auto& child : gameObject()->children_) child->transform_->MarkDirty();
}

// Refreshes the matrix and the world rotation together, climbing through dirty ancestors until it
// meets a valid cache or the root. Both caches share one dirty flag, so they must be written in
// the same step.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    const Matrix4x4 local = Math::TRS(localPosition_, localRotation_, localScale_);
    if (Transform* p = parent()) {
      localToWorld_ = p->localToWorldMatrix() * local;
      worldRotation_ = Math::Normalized(p->rotation() * localRotation_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::localEulerAngles() const { return Math::EulerAngles(localRotation_); }

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
  // Normalized on entry, because a quaternion that is not of unit length would distort the
  // matrices and the inverses built from it.
  localRotation_ = Math::Normalized(r);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
  localPosition_ = p;
  localRotation_ = Math::Normalized(r);
  MarkDirty();
}

Vector3 Transform::position() const { return Column3(localToWorldMatrix(), 3); }
Quaternion Transform::rotation() const {
  // Called for its side effect: it brings worldRotation_ up to date.
  localToWorldMatrix();
  return worldRotation_;
}
Vector3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }
Vector3 Transform::lossyScale() const {
  const Matrix4x4& m = localToWorldMatrix();
  // Take the rotation out of the linear part; what is left is the scale (exact without skew).
  const glm::mat3 unrotated = glm::mat3_cast(Math::Inverse(rotation())) * glm::mat3(m);
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

// Under an unrotated parent at (10, 0, 0) with scale 2, a world position of (14, 0, 0) is stored
// as the local position (2, 0, 0).
void Transform::SetPosition(const Vector3& p) {
  if (Transform* parentTransform = parent())
    localPosition_ = Vector3(parentTransform->worldToLocalMatrix() * Vector4(p, 1.0f));
  else
    localPosition_ = p;
  MarkDirty();
}
// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// one: 90 degrees of yaw under a parent with 30 is stored as 60.
void Transform::SetRotation(const Quaternion& r) {
  if (Transform* parentTransform = parent())
    localRotation_ = Math::Normalized(Math::Inverse(parentTransform->rotation()) * r);
  else
    localRotation_ = Math::Normalized(r);
  MarkDirty();
}
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  SetRotation(r);
}

Vector3 Transform::forward() const { return rotation() * Vec3::forward; }
Vector3 Transform::right() const { return rotation() * Vec3::right; }
Vector3 Transform::up() const { return rotation() * Vec3::up; }
void Transform::SetForward(const Vector3& direction) { SetRotation(Math::LookRotation(direction, Vec3::up)); }

// Points take translation, rotation and scale, vectors skip the translation (w is 0), and
// directions take the rotation only. For an unrotated object at (10, 0, 0) with scale 2, local (1,
// 0, 0) becomes (12, 0, 0) as a point, (2, 0, 0) as a vector and (1, 0, 0) as a direction.
Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::TransformVector(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return Math::Inverse(rotation()) * world; }
Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 0.0f));
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // In Self space the translation is turned but not scaled, so the distance moved stays in world
  // units.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion delta = Math::Euler(eulerDegrees);
  // The side of the multiplication chooses the axes: delta on the right turns about the object's
  // own axes, delta on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * delta);
  else
    SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  const Quaternion delta = Math::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * delta);
  else
    SetRotation(delta * rotation());
}

// Swings the position around the point and turns the object by the same rotation. With the point
// at the origin, the y axis and 180 degrees, (1, 0, 0) moves to (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion delta = Math::AngleAxis(degrees, axis);
  SetPosition(point + delta * (position() - point));
  SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 direction = worldPosition - position();
  // The test is on the squared length, so a target closer than about 1e-6 units gives no usable
  // direction and the rotation stays as it is.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(Math::LookRotation(direction, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent_;
  return p ? p->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = *gameObject();
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  if (target == self.parent_) return;
  // Walks up from the new parent, starting with that parent itself, so parenting an object to
  // itself is refused too. A cycle would make the walks towards the root endless.
  for (GameObject* o = target; o; o = o->parent_) {
    if (o == &self) {
      Debug::LogError("cannot parent " + self.path() + " under its own descendant " + target->path());
      return;
    }
  }
  // World values must be read before the move, while the old parent still defines them.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = self.activeInHierarchy_;

  // Take the object out of its current owner list...
  std::unique_ptr<GameObject> owned;
  auto takeFrom = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
    if (it == list.end()) return;
    owned = std::move(*it);
    list.erase(it);
  };
  if (self.parent_)
    takeFrom(self.parent_->children_);
  else if (self.scene_)
    takeFrom(self.scene_->roots_);
  // Reached when no list owns the object, as with a detached root. Nothing has been changed yet,
  // so returning leaves it as it was.
  if (!owned) {
    Debug::LogError("cannot re-parent " + self.path() + ": it is not in a scene");
    return;
  }

  // ...and into the new one.
  if (target) {
    self.parent_ = target;
    target->children_.push_back(std::move(owned));
  } else {
    self.parent_ = nullptr;
    Scene* scene = self.scene_;
    scene->roots_.push_back(std::move(owned));
  }
  // The scene pointer is kept in every object, so a move to another scene must update the whole
  // subtree.
  if (target && target->scene_ != self.scene_) {
    std::vector<GameObject*> stack{&self};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->scene_ = target->scene_;
      for (auto& c : o->children_) stack.push_back(c.get());
    }
  }

  if (worldPositionStays) {
    dirty_ = true;
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Local scale is world scale divided by the parent's, axis by axis: 6 under a parent of 2
    // becomes 3. Where the parent's scale is practically zero, the world value is kept rather than
    // divided.
    const Vector3 parentScale = target ? target->transform_->lossyScale() : Vec3::one;
    auto safeDivide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
    localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)};
  }
  // Needed on both paths: the scale above is assigned directly, and when the local values are
  // kept, the world values change with the new parent.
  MarkDirty();
  // Comes last, so the world sees the finished hierarchy. The active flag is not updated in this
  // method; the state from before the move is passed along.
  if (self.world_) self.world_->OnParentChanged(self, wasActive);
}

std::size_t Transform::childCount() const { return gameObject()->children_.size(); }

Transform* Transform::GetChild(std::size_t index) const {
  const auto& children = gameObject()->children_;
  if (index >= children.size()) {
    Debug::LogError("child index " + std::to_string(index) + " out of range on " + gameObject()->path());
    return nullptr;
  }
  return children[index]->transform_;
}

// Follows child names from this object: "A/B" finds child A, then B below it. An empty path gives
// this transform, and "A/" the same result as "A".
Transform* Transform::Find(std::string_view path) const {
  const GameObject* current = gameObject();
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    current = current->FindChild(name);
    if (!current) return nullptr;
    // Without this exit, npos + 1 would wrap to 0 and the last name would be looked up again one
    // level down.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current->transform_;
}

Transform* Transform::root() const {
  const GameObject* o = gameObject();
  while (o->parent_) o = o->parent_;
  return o->transform_;
}

// Counts the transform itself, so t.IsChildOf(t) is true.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

std::size_t Transform::GetSiblingIndex() const {
  const GameObject& self = *gameObject();
  const auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &self) return i;
  return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
  GameObject& self = *gameObject();
  if (!self.parent_ && !self.scene_) return;
  auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  const std::size_t from = GetSiblingIndex();
  // The index is the final position, clamped to the last place. With three siblings, moving the
  // first to index 5 gives 2, which is the end of the list once the object has been taken out.
  // Sibling order does not enter the matrices, so nothing is marked dirty.
  index = std::min(index, list.size() - 1);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}
