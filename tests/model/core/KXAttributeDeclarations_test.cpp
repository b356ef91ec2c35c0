/*
 * Checks the helpers that declare attributes on a model: addFloat, addBoolean, addPoint,
 * addString, addEnum and setShown. Each add call appends to the model's flat attribute list, so
 * the order of the calls is the order in the list, and a group passed along also gets the
 * attribute as a child.
 */
#include "model/core/KXAttributeDeclarations.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"

using namespace cc;
using namespace kx_attributes;

using AttributeDeclarationsTest = model_testing::ModelTest;

TEST_F(AttributeDeclarationsTest, DeclarationsAppendInCallOrderWithTheirDefaultsFlagsAndGroup) {
  KXModel* model = new KXModel("KXModelTest", "model");
  // The model's own attributes come first.
  const int first = model->attributeCount() + 1;
  // The group takes a place in the list itself, which is why first lies one past the model's own
  // count. With n attributes of its own, the model has the group at n, Speed at n + 1 and Text at
  // n + 4.
  KXPAttributeGroup* group = model->addAttributeOfKind<KXPAttributeGroup>("Group");
  KXPAttributeFloat* speed = addFloat(model, "Speed", 2.5f, 1, group);
  KXPAttributeBoolean* loop = addBoolean(model, "Loop", true);
  KXPAttributePoint* offset = addPoint(model, "Offset", CCPoint(3.0f, -4.0f), 0, group);
  KXPAttributeString* text = addString(model, "Text", "hello");

  ASSERT_EQ(model->attributeCount(), first + 4);
  EXPECT_EQ(model->attributeAt(first), speed);
  EXPECT_EQ(model->attributeAt(first + 1), loop);
  EXPECT_EQ(model->attributeAt(first + 2), offset);
  EXPECT_EQ(model->attributeAt(first + 3), text);
  EXPECT_EQ(speed->name(), "Speed");
  EXPECT_EQ(speed->value(), 2.5f);
  EXPECT_EQ(speed->flags(), 1);
  EXPECT_TRUE(loop->value());
  EXPECT_EQ(loop->flags(), 0);
  EXPECT_EQ(offset->value().x, 3.0f);
  EXPECT_EQ(offset->value().y, -4.0f);
  EXPECT_EQ(text->value(), "hello");
  // Loop and Text were declared without a group and stay out of it. Grouped attributes are found
  // both here and in the model's list.
  ASSERT_EQ(group->children()->count(), 2u);
  EXPECT_EQ(group->children()->objectAtIndex(0), speed);
  EXPECT_EQ(group->children()->objectAtIndex(1), offset);
  model->release();
}

TEST_F(AttributeDeclarationsTest, EnumItemsComeCaptionFirstAndTheFirstKeyIsSelected) {
  KXModel* model = new KXModel("KXModelTest", "model");
  KXPAttributeEnum* mode = addEnum(model, "Mode", {{"Replace", "kReplace"}, {"Add", "kAdd"}});
  // A pair is caption, then key, and value() gives the key: "kReplace", not "Replace". An enum
  // without items has the empty string as its value.
  EXPECT_EQ(mode->value(), "kReplace");
  KXPAttributeEnum* empty = addEnum(model, "Empty", {});
  EXPECT_EQ(empty->value(), "");

  setShown(mode, false);
  EXPECT_FALSE(mode->isVisible());
  setShown(mode, true);
  EXPECT_TRUE(mode->isVisible());
  model->release();
}
