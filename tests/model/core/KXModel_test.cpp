/*
 * Checks the base model: reading and writing attributes by name, the id under which the controller
 * finds a model, moving attributes, cloning and removal. A sample model with a duplicate name, a
 * default and an action output supplies the cases. Reading an id also changes the controller's
 * lookup, so the tests compare both sides. A removed model stays alive until the controller's
 * clean, and pointers to it may be used up to then.
 */
#include "model/core/KXModel.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// Two attributes share the name "Size"; "Width" has a default.
class SampleModel : public CountedModel {
 public:
  // The base constructor has already added "Name" at index 0, so "Width" is 1, the two "Size"
  // attributes are 2 and 3, and "Out" is 4.
  SampleModel() : CountedModel("KXModelSample", "sample") {
    m_width = addAttributeOfKind<KXPAttributeFloat>("Width");
    m_width->setDefaultValue(4.0f);
    m_sizeA = addAttributeOfKind<KXPAttributeFloat>("Size");
    m_sizeB = addAttributeOfKind<KXPAttributeFloat>("Size");
    m_out = addAttributeOfKind<KXPAttributeAction>("Out", 0, nullptr, KXPAttributeAction::kOutput);
  }
  KXPAttributeFloat* m_width;
  KXPAttributeFloat* m_sizeA;
  KXPAttributeFloat* m_sizeB;
  KXPAttributeAction* m_out;
};

}  // namespace

using ModelEntryTest = ModelTest;

TEST_F(ModelEntryTest, AttributesReadTheirSubDictionariesAndUnknownKeysAreIgnored) {
  // Created without registering it, so its id stays 0 and the test itself must release it at the
  // end.
  SampleModel* model = new SampleModel();
  model->loadAttributes(parse(dict({{"className", str("KXModelSample")},
                                    {"Size", dict({{"value", str("9")}})},
                                    {"Nobody", dict({{"value", str("1")}})},
                                    {"Name", dict({{"value", str("loaded")}})}})));
  EXPECT_EQ(model->id(), 0u);  // no "id"
  EXPECT_EQ(model->name(), "loaded");
  EXPECT_EQ(model->m_width->value(), 4.0f);
  // One "Size" dictionary feeds both attributes of that name.
  EXPECT_EQ(model->m_sizeA->value(), 9.0f);
  EXPECT_EQ(model->m_sizeB->value(), 9.0f);

  // Saving writes the later of two same-named attributes, and leaves out empty dictionaries.
  model->m_sizeB->setValue(11.0f);
  CCDictionary* saved = model->saveAttributes();
  EXPECT_STREQ(saved->valueForKey("id")->getCString(), "0");
  EXPECT_STREQ(saved->valueForKey("className")->getCString(), "KXModelSample");
  EXPECT_STREQ(static_cast<CCDictionary*>(saved->objectForKey("Size"))->valueForKey("value")->getCString(),
               "11.000000");
  // "Width" is at its default and "Out" has no link, so both produce empty dictionaries.
  EXPECT_EQ(saved->objectForKey("Width"), nullptr);
  EXPECT_EQ(saved->objectForKey("Out"), nullptr);
  EXPECT_EQ(model->saveConnections()->count(), 1u);  // just "id"

  testing_support::LogCapture log;
  // The bad "Width" is skipped and logged, but the rest of the entry is still read: the id becomes
  // 12.
  model->loadAttributes(parse(dict({{"id", str("12")}, {"Width", str("not a dictionary")}})));
  EXPECT_EQ(model->m_width->value(), 4.0f);
  EXPECT_EQ(model->id(), 12u);
  EXPECT_EQ(log.count("\"Width\" is not a dictionary"), 1u);
  model->release();
}

TEST_F(ModelEntryTest, ReadingAnIdRekeysARegisteredModelUnlessAnotherHasIt) {
  SampleModel* model = registered<SampleModel>();
  SampleModel* other = registered<SampleModel>();
  const unsigned int first = model->id();
  model->loadAttributes(parse(dict({{"id", str("500")}})));
  EXPECT_EQ(model->id(), 500u);
  EXPECT_EQ(controller().modelById(500), model);
  // The old id must stop working, or the controller would find one model under two ids.
  EXPECT_EQ(controller().modelById(first), nullptr);

  testing_support::LogCapture log;
  // The wanted id is taken, so the model keeps 500 and the other model's entry isn't overwritten.
  model->loadAttributes(parse(dict({{"id", str(std::to_string(other->id()))}})));
  EXPECT_EQ(model->id(), 500u);
  EXPECT_EQ(controller().modelById(other->id()), other);
  EXPECT_EQ(log.count("belongs to another model"), 1u);
}

TEST_F(ModelEntryTest, AttributesAreFoundByIndexAndNameAndMoveSafely) {
  SampleModel* model = registered<SampleModel>();
  EXPECT_EQ(model->attributeAt(-1), nullptr);
  EXPECT_EQ(model->attributeAt(model->attributeCount()), nullptr);
  EXPECT_TRUE(model->attributeAt(0)->isNamed("Name"));
  // A lookup by name gives the first match, whereas saving keeps the value of the last one.
  EXPECT_EQ(model->attributeNamed("Size"), model->m_sizeA);
  EXPECT_EQ(model->attributeNamed("Missing"), nullptr);

  // An index outside the list, too large or negative, means the end. With five attributes both 99
  // and -5 put "Width" at index 4.
  model->moveAttribute(model->m_width, 99);
  EXPECT_EQ(model->indexOfAttribute(model->m_width), model->attributeCount() - 1);
  model->moveAttribute(model->m_width, 1);
  EXPECT_EQ(model->indexOfAttribute(model->m_width), 1);
  model->moveAttribute(model->m_width, -5);
  EXPECT_EQ(model->indexOfAttribute(model->m_width), model->attributeCount() - 1);
  EXPECT_EQ(model->m_width->value(), 4.0f);  // the attribute survived its moves

  SampleModel* other = registered<SampleModel>();
  const int count = model->attributeCount();
  // An attribute of another model is ignored: it isn't inserted here.
  model->moveAttribute(other->m_width, 0);  // not this model's
  EXPECT_EQ(model->attributeCount(), count);
  EXPECT_EQ(model->indexOfAttribute(other->m_width), -1);
}

TEST_F(ModelEntryTest, ThePlainCloneKeepsClassAndNameOnlyAndIsRegisteredLast) {
  SampleModel* model = registered<SampleModel>();
  model->m_width->setValue(8.0f);
  // The base clone has the sample's class name but isn't a SampleModel: it has one attribute
  // instead of five, so the width of 8 is lost. A class that needs its values copied has to
  // provide its own clone.
  KXModel* copy = model->clone();
  EXPECT_TRUE(copy->isClass("KXModelSample"));
  EXPECT_EQ(copy->name(), "sample");
  EXPECT_EQ(copy->attributeCount(), 1);
  EXPECT_NE(copy->id(), model->id());
  const std::vector<KXModel*> list = controller().modelsOfClass("KXModelSample");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.back(), copy);

  // copyFrom pairs attributes by index, across classes.
  SampleModel* target = registered<SampleModel>();
  // Both models are built alike, so index 1 is "Width" on each side and 8 arrives in the right
  // place.
  target->copyFrom(model);
  EXPECT_EQ(target->m_width->value(), 8.0f);
}

TEST_F(ModelEntryTest, RemoveUnregistersAndUnlinksButKeepsTheModelUntilTheClean) {
  SampleModel* model = registered<SampleModel>();
  KXModel* node = new KXModel("KXNodeUI", "");
  controller().addModel(node, -1);
  KXPAttributeAction* input = node->addAttributeOfKind<KXPAttributeAction>("In");
  model->m_out->connect(input);
  // Compared as a difference, so samples destroyed earlier don't matter.
  const int before = destroyed("KXModelSample");
  model->remove();
  EXPECT_FALSE(controller().isRegistered(model));
  EXPECT_TRUE(input->links().empty());
  EXPECT_EQ(destroyed("KXModelSample"), before);
  // Reading the name shows that the object still exists after its removal.
  EXPECT_EQ(model->name(), "sample");
  controller().clean();
  EXPECT_EQ(destroyed("KXModelSample"), before + 1);
}
