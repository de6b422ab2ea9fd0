// The shared names: the ragdoll mask follows the layer table the content gives, and is empty
// where no layer is called "Ragdoll" (a turret's ray then hits nothing rather than everything).

#include <gtest/gtest.h>

#include "player/statics.h"

namespace {

TEST(Statics, TheBodyLayerIsTheRagdollLayerOfTheLayerTable) {
  Layers::ResetToBuiltIn();
  EXPECT_EQ(Statics::bodyLayer(), LayerMask::None());
  Layers::SetName(8, "Ragdoll");
  EXPECT_EQ(Statics::bodyLayer().value, 1u << 8);
  Layers::SetName(8, "");
  Layers::SetName(20, "Ragdoll");
  EXPECT_TRUE(Statics::bodyLayer().Contains(20));
  EXPECT_FALSE(Statics::bodyLayer().Contains(8));
  Layers::ResetToBuiltIn();
}

}  // namespace
