/*
 * Checks that the enum attribute holds a plain string key, which its item list does not restrict,
 * and loads and saves that key under "selectedStringValue".
 */
#include "model/core/KXPAttributeEnum.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "tests/model/core/ModelTestSupport.h"

using namespace cc;
using namespace model_testing;

using EnumAttributeTest = ModelTest;

TEST_F(EnumAttributeTest, TheFirstItemIsTheDefaultAndAnyKeyCanBeSetOrRead) {
  KXModel* owner = new KXModel("KXModelTest", "owner");
  KXPAttributeEnum* mode = owner->addAttributeOfKind<KXPAttributeEnum>("Mode");
  mode->addItem("Replace", "kReplace");
  mode->addItem("Add", "kAdd");
  EXPECT_EQ(mode->value(), "kReplace");
  mode->setValue("kNotAnItem");
  EXPECT_EQ(mode->value(), "kNotAnItem");
  // The first item set the value because none was there; an item added later must not overwrite a
  // key chosen before.
  mode->addItem("Multiply", "kMultiply");
  EXPECT_EQ(mode->value(), "kNotAnItem");

  mode->loadValue(parse(dict({{"selectedStringValue", str("kAdd")}})));
  EXPECT_EQ(mode->value(), "kAdd");
  EXPECT_STREQ(mode->saveValue()->valueForKey("selectedStringValue")->getCString(), "kAdd");
  owner->release();
}
