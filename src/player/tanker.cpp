#include "player/tanker.h"

#include "platform/content/registry.h"
#include "platform/physics/rigidbody.h"

void Tanker::Awake() { tankerBody = GetComponentInParent<Rigidbody>(); }

void Tanker::Describe(Fields<Tanker>& f) { f.ReadOnly("tankerBody", &Tanker::tankerBody); }
