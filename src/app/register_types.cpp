/*
 * Calls the registration function of each engine and game module in one fixed sequence. The
 * program calls it once at start-up, before it describes a type, validates content or starts a
 * run.
 */
#include "app/register_types.h"

#include "camera/register_camera_types.h"
#include "core/register_core_types.h"
#include "frontend/register_garage_types.h"
#include "frontend/register_frontend_types.h"
#include "level/register_level_types.h"
#include "platform/anim/register_animation_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/engine_types.h"
#include "platform/fx/register_effects_types.h"
#include "platform/nav/register_navigation_types.h"
#include "platform/physics/register_physics_types.h"
#include "platform/services/register_services_types.h"
#include "player/health_registration.h"
#include "player/register_flying_types.h"
#include "player/register_gun_types.h"
#include "props/register_target_types.h"
#include "player/register_bike_types.h"
#include "props/register_props_types.h"
#include "player/register_player_types.h"
#include "quests/register_quest_types.h"
#include "shooter/register_shooter_types.h"

// A new module needs both its include above and a call here; a module left out of this list is not
// registered by this function.
void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterNavigationTypes();
  RegisterAudioTypes();
  RegisterEffectsTypes();
  RegisterServicesTypes();  // with the UI types
  // The game's own modules start here, after the platform ones, so their registration runs with
  // the engine's types already in place.
  RegisterCoreTypes();
  RegisterLevelTypes();
  RegisterQuestTypes();
  RegisterHealthTypes();
  RegisterGunTypes();
  RegisterTargetTypes();
  RegisterBikeTypes();
  RegisterCameraTypes();
  RegisterShooterTypes();
  RegisterFlyingTypes();
  RegisterPropsTypes();
  RegisterGarageTypes();
  RegisterPlayerTypes();
  RegisterFrontendTypes();
}
