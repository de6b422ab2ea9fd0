/*
 * Creates each object's lifeline with the object's own reference and clears its target on
 * destruction, so remaining Refs test false.
 */
#include "platform/core/object.h"

Object::Object() : lifeline_(new Lifeline{this, 1}) {}

Object::~Object() {
  lifeline_->target = nullptr;
  Lifeline::Release(lifeline_);
}
