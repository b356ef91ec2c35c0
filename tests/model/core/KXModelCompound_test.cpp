/*
 * Checks that a compound's ordered component list and each component's parent pointer stay in step
 * through insertion, moves, saving, loading and cloning. The list and the pointer are two sides of
 * one link, so the tests change it from either side and read both. Saved connections hold ids, not
 * objects, so reading them back depends on the components being registered with the controller
 * beforehand.
 */
#include "model/core/KXModelCompound.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

using CompoundTest = ModelTest;

TEST_F(CompoundTest, InsertComponentStepsThroughARingThatHoldsTheEnd) {
  const struct {
    int index;
    const char* order;  // a, b, and the inserted c
  } rows[] = {{0, "cab"},  {1, "acb"},  {2, "abc"},  {3, "cab"},  {7, "acb"},
              {-1, "abc"}, {-2, "acb"}, {-3, "cab"}, {-4, "abc"}, {INT_MIN, "acb"}};
  // With a and b listed the ring has three places: before a, before b, and the end. The index is
  // taken modulo 3 into 0..2, so 7 lands on 1 (acb), -4 on 2 (abc), and INT_MIN, which is -2
  // modulo 3, on 1 (acb).
  for (const auto& row : rows) {
    FakeCompound* compound = registered<FakeCompound>();
    FakeComponent* a = registered<FakeComponent>();
    FakeComponent* b = registered<FakeComponent>();
    FakeComponent* c = registered<FakeComponent>();
    a->nameAttribute()->setValue("a");
    b->nameAttribute()->setValue("b");
    c->nameAttribute()->setValue("c");
    compound->addComponent(a);
    compound->addComponent(b);
    compound->insertComponent(c, row.index);
    std::string order;
    for (KXModelComponent* component : compound->components()) order += component->name();
    EXPECT_EQ(order, row.order) << row.index;
    EXPECT_EQ(c->parent(), compound);
    compound->insertComponent(a, 0);  // already listed: nothing
    EXPECT_EQ(compound->components().size(), 3u);
  }
}

TEST_F(CompoundTest, AComponentBelongsToOneCompoundWhicheverSideMovesIt) {
  FakeCompound* first = registered<FakeCompound>();
  FakeCompound* second = registered<FakeCompound>();
  FakeComponent* component = registered<FakeComponent>();
  first->addComponent(component);
  first->addComponent(component);
  EXPECT_EQ(first->components().size(), 1u);
  // Adding to the second compound must also take the component out of the first, or two lists
  // would claim one component.
  second->addComponent(component);
  EXPECT_TRUE(first->components().empty());
  EXPECT_EQ(second->components().size(), 1u);
  EXPECT_EQ(component->parent(), second);

  component->setParent(first);
  EXPECT_TRUE(second->components().empty());
  EXPECT_EQ(first->componentOfClass("KXModelComponentMove"), component);
  EXPECT_EQ(first->componentOfClass("KXModelComponentMotor"), nullptr);
  first->removeComponent(component);
  EXPECT_EQ(component->parent(), nullptr);
  EXPECT_TRUE(first->components().empty());
  second->removeComponent(component);  // not listed: nothing
  EXPECT_EQ(component->parent(), nullptr);
}

TEST_F(CompoundTest, ComponentsAreSavedByIdAndReadBackOnlyWhenTheyAreComponents) {
  FakeCompound* compound = registered<FakeCompound>();
  // An empty list writes no key at all, so loading has to accept its absence.
  EXPECT_EQ(compound->saveConnections()->objectForKey("components"), nullptr);
  FakeComponent* component = registered<FakeComponent>();
  KXModel* notAComponent = registered<FakeSound>();
  compound->addComponent(component);
  const CCArray* ids = dynamic_cast<const CCArray*>(compound->saveConnections()->objectForKey("components"));
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(static_cast<CCString*>(ids->objectAtIndex(0))->uintValue(), component->id());

  FakeCompound* reader = registered<FakeCompound>();
  testing_support::LogCapture log;
  // The real component comes last, after the reader's own id, an unregistered id and a sound, so
  // it is linked only if each reject is skipped instead of ending the read.
  reader->loadConnections(parse(
      dict({{"components", array({str(std::to_string(reader->id())), str("424242"),
                                  str(std::to_string(notAComponent->id())), str(std::to_string(component->id()))})}})));
  EXPECT_EQ(reader->components(), (std::vector<KXModelComponent*>{component}));
  EXPECT_EQ(component->parent(), reader);
  EXPECT_EQ(log.count("which is itself"), 1u);
  EXPECT_EQ(log.count("which is not registered"), 1u);
  EXPECT_EQ(log.count("which is not a component"), 1u);
}

TEST_F(CompoundTest, CloneComponentsFromAddsACopyOfEach) {
  FakeCompound* source = registered<FakeCompound>();
  FakeComponent* component = registered<FakeComponent>();
  source->addComponent(component);
  FakeCompound* target = registered<FakeCompound>();
  // Copying must not move: the source keeps its component, and the target gets a new model that is
  // registered and has the target as parent.
  target->cloneComponentsFrom(source);
  ASSERT_EQ(target->components().size(), 1u);
  EXPECT_NE(target->components()[0], component);
  EXPECT_EQ(target->components()[0]->parent(), target);
  EXPECT_EQ(source->components().size(), 1u);
  EXPECT_TRUE(controller().isRegistered(target->components()[0]));
}
