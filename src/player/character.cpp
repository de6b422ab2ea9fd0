#include "player/character.h"

#include "platform/content/registry.h"
#include "player/health.h"

// The hub's frame work, transformations and fields are filled in with the forms; this much lets
// the parts that only ask where the player is (guns, enemies, the level's spawn) work now.

void Character::Awake() {
  myHealth = gameObject()->GetComponent<Health>();
  _instance = this;
  currentController = controllers.empty() ? Ref<GameObject>() : controllers[0];
}

void Character::Start() {}
void Character::Update() {}
void Character::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}
void Character::ChangeToCarTransfomer(int) {}
void Character::ChangeToUniconTransfomer(int) {}
Routine Character::WaitToFinishAnimation(Ref<Animator>, Ref<GameObject>, int) { co_return; }

void Character::Describe(Fields<Character>& f) { f.Field("controllers", &Character::controllers); }
