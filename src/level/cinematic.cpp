/*
 * Sets up the intro when its object starts: the level number picks a viewpoint, the rig moves
 * there and the animation plays. Skipping is passed on to the level manager, which decides when
 * the cut-scene ends.
 */
#include "level/cinematic.h"

#include <string>

#include "level/level_manager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"

void Cinematic::Describe(Fields<Cinematic>& f) {
  f.Field("camCivilianPoints", &Cinematic::camCivilianPoints).Help("one viewpoint per level");
  f.Field("points", &Cinematic::points);
  f.Field("cinamaticCameraAnimator", &Cinematic::cinamaticCameraAnimator);
  f.Field("skip", &Cinematic::skip);
  f.Method("Skip", &Cinematic::Skip);
}

void Cinematic::Start() {
  const LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance();
  // Level 3 gives index 2. A null manager gives -1, which fails the range check below and is
  // logged as level 0; the animation still plays.
  const int index = level ? level->Current - 1 : -1;
  if (index >= 0 && index < static_cast<int>(camCivilianPoints.size()) && camCivilianPoints[index]) {
    if (points) points->SetPosition(camCivilianPoints[static_cast<std::size_t>(index)]->position());
  } else {
    Debug::LogError("Cinematic " + gameObject()->path() + ": no viewpoint for level " + std::to_string(index + 1));
  }
  if (cinamaticCameraAnimator) cinamaticCameraAnimator->Play("IntroScene");
  skip = false;
}

void Cinematic::Skip() {
  skip = true;
  if (LevelManager* level = Quarnex_Developer::SingletonPattern<LevelManager>::Instance()) level->SkipCutScene();
}
