#pragma once

/// Registers the gameplay camera's components, records and enums (the rig, its states, the shake).
void RegisterCameraTypes();
