/*
 * Fills the global registry with what a level scene needs, in one pass: engine types first, then
 * the state enum and the records that LevelManager's fields use, then the components. The work
 * sits in the initializer of a static, so it runs on the first call and later calls return at
 * once.
 */
#include "level/register_level_types.h"

#include "level/cinematic.h"
#include "level/dilogs_script.h"
#include "level/game_dialogues.h"
#include "level/game_tutorial.h"
#include "level/level_data.h"
#include "level/level_manager.h"
#include "level/sfx_objects.h"
#include "platform/anim/register_animation_types.h"
#include "platform/audio/register_audio_types.h"
#include "platform/content/registry.h"
#include "platform/fx/register_effects_types.h"
#include "platform/services/register_services_types.h"

void RegisterLevelTypes() {
  static const bool registered = [] {
    // The level's fields hold texts, canvases, sliders, sound clips, render textures and animators.
    RegisterServicesTypes();
    RegisterAudioTypes();
    RegisterEffectsTypes();
    RegisterAnimationTypes();

    Registry& r = Registry::Global();
    // The strings are what tests and dumps see, so they stay the same if an enumerator is renamed.
    r.Enum<LevelState>("LevelState", {{"CutScene", LevelState::CutScene},
                                      {"Instruction", LevelState::Instruction},
                                      {"Playing", LevelState::Playing},
                                      {"Ending", LevelState::Ending},
                                      {"Won", LevelState::Won},
                                      {"Lost", LevelState::Lost},
                                      {"Leaving", LevelState::Leaving}});
    // LevelManager holds these three by value: one Level_Data per level in a vector, the other two
    // as single members.
    r.Record<Level_Data>("Level_Data");
    r.Record<Game_Dialogues>("Game_Dialogues");
    r.Record<SFX_Objects>("SFX_Objects");
    // Created before every other component of its scene: the level is chosen before anything
    // asks for it.
    r.Component<LevelManager>("LevelManager").ExecutionOrder(-1000);
    r.Component<DilogsScript>("DilogsScript");
    r.Component<Cinematic>("Cinematic");
    r.Component<GameTutorial>("GameTutorial");
    return true;
  }();
  (void)registered;
}
