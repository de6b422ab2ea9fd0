#pragma once
// What the game's ray guns share: restarting a muzzle effect for each shot, and finding what a
// shot's ray damages (the IDamageable on the struck collider's object or one of its parents).

class IDamageable;
class ParticleSystem;
struct RaycastHit;

/// Plays `effect` from the start of a cycle, stopping it first if it plays. Null does nothing.
void RestartEffect(ParticleSystem* effect);
/// The IDamageable on the hit collider's object or its active parents, or nullptr.
IDamageable* DamageableStruck(const RaycastHit& hit);
