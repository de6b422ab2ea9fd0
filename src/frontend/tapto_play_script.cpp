/*
 * Opens the main menu on request, through an asynchronous load of the scene named in the header.
 */
#include "frontend/tapto_play_script.h"

#include "platform/content/registry.h"
#include "platform/scene/scene_manager.h"

void TaptoPlayScript::Describe(Fields<TaptoPlayScript>& f) { f.Method("LoadMenuScene", &TaptoPlayScript::LoadMenuScene); }

void TaptoPlayScript::LoadMenuScene() { SceneManager::LoadSceneAsync(kMainMenuScene); }
