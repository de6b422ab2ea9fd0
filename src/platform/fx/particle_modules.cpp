/*
 * Binds the settings of each particle module to their keys in scene files, with the limits, units
 * and help that go with them. ParticleSystem describes its modules as fields, and the emission
 * module lists its bursts in the same way, so these functions together give the nested layout of
 * the file. The simulation guards several of the same limits again, because game code can set the
 * fields directly.
 */
#include "platform/fx/particle_modules.h"

#include "platform/content/registry.h"

void ParticleMainModule::Describe(Fields<ParticleMainModule>& f) {
  f.Field("duration", &ParticleMainModule::duration).Min(0.05).Unit("s");
  f.Field("looping", &ParticleMainModule::looping);
  f.Field("startLifetime", &ParticleMainModule::startLifetime).Min(0).Unit("s");
  f.Field("startLifetimeMultiplier", &ParticleMainModule::startLifetimeMultiplier).Min(0);
  // Has no minimum: the launch direction is multiplied by the speed, so a negative one sends
  // particles backwards.
  f.Field("startSpeed", &ParticleMainModule::startSpeed).Unit("units/s");
  f.Field("startSize", &ParticleMainModule::startSize).Min(0).Unit("units");
  f.Field("startRotation", &ParticleMainModule::startRotation).Unit("degrees");
  f.Field("rotationSpeed", &ParticleMainModule::rotationSpeed).Unit("degrees/s");
  f.Field("startColor", &ParticleMainModule::startColor);
  f.Field("gravityModifier", &ParticleMainModule::gravityModifier);
  // Velocity is divided by 1 + dt * drag each step, so a drag below zero would speed particles up.
  f.Field("drag", &ParticleMainModule::drag).Min(0).Unit("per s");
  f.Field("maxParticles", &ParticleMainModule::maxParticles).Range(0, 100000);
  f.Field("simulationSpace", &ParticleMainModule::simulationSpace);
  f.Field("playOnAwake", &ParticleMainModule::playOnAwake);
}

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
  f.Field("time", &ParticleBurst::time).Min(0).Unit("s");
  // A burst that would pass maxParticles loses the rest of its particles; they are not emitted
  // later.
  f.Field("count", &ParticleBurst::count).Range(0, 100000);
  f.Field("cycles", &ParticleBurst::cycles).Min(0).Help("0 repeats for the rest of the cycle");
  // Must stay above zero: with cycles 0 only the growing time of the next repeat ends the emitting
  // loop. The loop applies the same 0.001 floor.
  f.Field("interval", &ParticleBurst::interval).Min(0.001).Unit("s");
}

void ParticleEmissionModule::Describe(Fields<ParticleEmissionModule>& f) {
  f.Field("enabled", &ParticleEmissionModule::enabled);
  f.Field("rateOverTime", &ParticleEmissionModule::rateOverTime).Min(0).Unit("per s");
  f.Field("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Describe(Fields<ParticleShapeModule>& f) {
  f.Field("enabled", &ParticleShapeModule::enabled);
  f.Field("shapeType", &ParticleShapeModule::shapeType);
  // Stays below 90 because the cone's spread is the tangent of this angle, which has no limit
  // there; at 89.9 it is already about 573.
  f.Field("angle", &ParticleShapeModule::angle).Range(0, 89.9).Unit("degrees");
  f.Field("radius", &ParticleShapeModule::radius).Min(0).Unit("units");
}

void ParticleRendererModule::Describe(Fields<ParticleRendererModule>& f) {
  f.Field("renderMode", &ParticleRendererModule::renderMode);
  f.Field("blendMode", &ParticleRendererModule::blendMode);
  f.Field("sprite", &ParticleRendererModule::sprite);
  f.Field("sortMode", &ParticleRendererModule::sortMode).Help("ByDistance draws alpha-blended particles back to front");
  f.Field("lengthScale", &ParticleRendererModule::lengthScale).Min(0).Help("stretched: length per unit of size");
  // With lengthScale 1 and velocityScale 0.05, a particle of size 0.5 at speed 40 is 0.5 + 2 = 2.5
  // units long.
  f.Field("velocityScale", &ParticleRendererModule::velocityScale).Min(0).Unit("s").Help("stretched: length per unit of speed");
  f.Field("fadeIn", &ParticleRendererModule::fadeIn).Range(0, 1).Help("fraction of life");
  // A fadeOut of 0.25 on a particle that lives 4 seconds covers its last second.
  f.Field("fadeOut", &ParticleRendererModule::fadeOut).Range(0, 1).Help("fraction of life");
  f.Field("sortOffset", &ParticleRendererModule::sortOffset).Unit("units").Help("positive draws over effects at the same place");
}

void ParticleFlashModule::Describe(Fields<ParticleFlashModule>& f) {
  f.Field("enabled", &ParticleFlashModule::enabled);
  f.Field("color", &ParticleFlashModule::color);
  f.Field("intensity", &ParticleFlashModule::intensity).Min(0);
  f.Field("range", &ParticleFlashModule::range).Min(0).Unit("units");
  // The flash's age is divided by this. With intensity 3 and duration 0.1, the light at age 0.05
  // is 3 * 0.5 * 0.5 = 0.75.
  f.Field("duration", &ParticleFlashModule::duration).Min(0.001).Unit("s");
}
