/*
 * Checks which component models the factory turns into runtime components, and the state of a bare
 * base component. The factory answers null both for no model and for a model without a runtime
 * kind.
 */
#include "runtime/components/KXComponent.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/KXModelComponent.h"
#include "runtime/components/KXComponentHealth.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace runtime_testing;

namespace {

class ComponentTest : public RuntimeTest {};

}  // namespace

TEST_F(ComponentTest, OnlyHealthHasARuntimeKindSoFar) {
  EXPECT_EQ(KXComponent::create(nullptr), nullptr);
  // The caller owns what create returns, hence the unique_ptr.
  std::unique_ptr<KXComponent> health(KXComponent::create(made<KXModelComponent>("KXModelComponentHealth")));
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->asHealth(), health.get());
  for (const char* className :
       {"KXModelComponentMotor", "KXModelComponentIsoJump", "KXModelComponentSlide", "KXModelComponentMove",
        "KXModelComponentRotationMapper", "KXModelComponentDamage", "KXModelComponentSpawner", "KXModelComponentWakeup",
        "KXModelComponentForcedMovement", "KXModelComponentDeletionThreshold"}) {
    KXModelComponent* model = made<KXModelComponent>(className);
    // Rules out a missing model, for which create would answer null as well and the next check
    // would pass for the wrong reason.
    ASSERT_NE(model, nullptr) << className;
    EXPECT_EQ(KXComponent::create(model), nullptr) << className;
  }
}

TEST_F(ComponentTest, TheBaseStartsDisabledWithoutOwner) {
  KXComponent component;
  EXPECT_FALSE(component.isEnabled());
  EXPECT_EQ(component.owner(), nullptr);
  component.takeEnabledState(true);
  EXPECT_TRUE(component.isEnabled());
  EXPECT_EQ(component.asHealth(), nullptr);
}
