/*
 * Enters the gameplay camera's types in the global registry under their names: the UpdateType enum
 * first, then the CameraState record, then the CameraManager and Shaker components.
 */
#include "camera/register_camera_types.h"

#include "camera/camera_manager.h"
#include "camera/camera_state.h"
#include "camera/shaker.h"
#include "platform/content/registry.h"

void RegisterCameraTypes() {
  Registry& r = Registry::Global();
  r.Enum<UpdateType>("UpdateType", {{"Update", UpdateType::Update},
                                    {"LateUpdate", UpdateType::LateUpdate},
                                    {"FixedUpdate", UpdateType::FixedUpdate}});
  r.Record<CameraState>("CameraState");
  r.Component<CameraManager>("CameraManager");
  r.Component<Shaker>("Shaker");
}
