/*
 * Checks that the asset attribute links whichever kind of registered model a document id names,
 * writes that id back, and drops the link for an unknown id.
 */
#include "model/core/KXPAttributeAsset.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

using AssetAttributeTest = ModelTest;

TEST_F(AssetAttributeTest, LinksTakeAnyModelAndNullForAnUnknownId) {
  KXModel* owner = registered<FakeCompound>();
  KXPAttributeAsset* target = owner->addAttributeOfKind<KXPAttributeAsset>("Target");
  KXModel* any = registered<FakeSound>();
  target->loadConnections(parse(dict({{"value", str(std::to_string(any->id()))}})));
  EXPECT_EQ(target->model(), any);
  EXPECT_STREQ(target->saveConnections()->valueForKey("value")->getCString(), std::to_string(any->id()).c_str());
  testing_support::LogCapture log;
  // No model is registered under 31337, so the earlier link to the sound is cleared, not kept, and
  // one line is logged.
  target->loadConnections(parse(dict({{"value", str("31337")}})));
  EXPECT_EQ(target->model(), nullptr);
  EXPECT_EQ(log.count("[KXPAttributeAsset]"), 1u);
}
