/*
 * Runs the health, camera and shooter registrations first, then adds its own types to the global
 * registry. The State enum and the CharStates record go in before TPSController, whose playerState
 * and charStates fields use them.
 */
#include "player/register_player_types.h"

#include "camera/register_camera_types.h"
#include "platform/content/registry.h"
#include "player/character.h"
#include "player/health_registration.h"
#include "player/set_cam_script.h"
#include "player/tps_controller.h"
#include "shooter/register_shooter_types.h"

void RegisterPlayerTypes() {
  RegisterHealthTypes();
  RegisterCameraTypes();
  RegisterShooterTypes();
  Registry& r = Registry::Global();
  r.Component<SetCamScript>("SetCamScript");
  r.Component<Character>("Character");
  r.Enum<TPSController::State>("TPSController.State",
                               {{"idle", TPSController::State::idle}, {"moving", TPSController::State::moving}});
  r.Record<CharStates>("CharStates");
  r.Component<TPSController>("TPSController");
}
