#pragma once
// Registers Health. Safe to call more than once.
void RegisterHealthTypes();
