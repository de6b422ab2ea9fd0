#pragma once

/// Registers the shooter framework's components, records, enums, state behaviours and data
/// asset loaders.
void RegisterShooterTypes();
