#include "app/register_types.h"

#include "camera/register_camera_types.h"
#include "core/register_core_types.h"
#include "level/register_level_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/engine_types.h"
#include "platform/fx/register_effects_types.h"
#include "platform/services/register_services_types.h"
#include "player/health_registration.h"
#include "quests/register_quest_types.h"

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterAudioTypes();
  RegisterEffectsTypes();
  RegisterServicesTypes();  // with the UI types
  RegisterCoreTypes();
  RegisterLevelTypes();
  RegisterQuestTypes();
  RegisterHealthTypes();
  RegisterCameraTypes();
}
