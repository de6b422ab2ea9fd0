#include "app/register_types.h"

#include "platform/audio/register_audio_types.h"
#include "platform/content/engine_types.h"
#include "platform/fx/register_effects_types.h"
#include "platform/services/register_services_types.h"

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterAudioTypes();
  RegisterEffectsTypes();
  RegisterServicesTypes();  // with the UI types
}
