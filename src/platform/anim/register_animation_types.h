#pragma once
// Registers the animation folder's components (Animator, HumanoidRig), enums (HumanBodyBones,
// AvatarIKGoal) and asset loaders (controllers, clips, avatars, curves). The game's own state
// behaviours (StateBehaviours::Register) may be registered before or after.

void RegisterAnimationTypes();
