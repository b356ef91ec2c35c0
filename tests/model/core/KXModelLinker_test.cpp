/*
 * Checks how a linker keeps, stores and copies its two end models. The ends are pointers in memory
 * but ids in a saved entry, so loadConnections has to look them up among the registered models,
 * which is why both ends are registered before any entry is read. Speed, torque and the button
 * flag travel separately, through loadAttributes.
 */
#include "model/core/KXModelLinker.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

using LinkerTest = ModelTest;

TEST_F(LinkerTest, EndsAreRelinkedByIdAndKeptWithoutOne) {
  KXModelLinker* linker = registered<KXModelLinker>();
  EXPECT_EQ(linker->torque(), 200.0f);
  EXPECT_EQ(linker->objectA(), nullptr);
  EXPECT_EQ(linker->objectB(), nullptr);
  KXModel* a = registered<FakeCompound>();
  KXModel* b = registered<FakeCompound>();
  linker->setObjectA(a);
  linker->setObjectB(b);

  testing_support::LogCapture log;
  // A missing key and the id "0" both mean no stored end and keep the present one. An id that no
  // model has, 31337, clears the end and logs, which accounts for the single message expected
  // after the loop.
  const struct {
    std::string entry;
    KXModel* objectA;
  } rows[] = {{dict({}), a},
              {dict({{"objectA", str("0")}}), a},
              {dict({{"objectA", str(std::to_string(b->id()))}}), b},
              {dict({{"objectA", str("31337")}}), nullptr}};
  for (const auto& row : rows) {
    // Starts each row from the same end; otherwise a kept end couldn't be told from one left by
    // the row before.
    linker->setObjectA(a);
    linker->loadConnections(parse(row.entry));
    EXPECT_EQ(linker->objectA(), row.objectA) << row.entry;
    EXPECT_EQ(linker->objectB(), b);
  }
  EXPECT_EQ(log.count("[KXModelLinker]"), 1u);

  linker->setObjectA(a);
  CCDictionary* saved = linker->saveConnections();
  EXPECT_EQ(saved->valueForKey("objectA")->uintValue(), a->id());
  EXPECT_EQ(saved->valueForKey("objectB")->uintValue(), b->id());
  linker->setObjectB(nullptr);
  EXPECT_EQ(linker->saveConnections()->objectForKey("objectB"), nullptr);
}

TEST_F(LinkerTest, ACloneHasTheSameEndsAndValuesAndANewIdLastInItsList) {
  KXModelLinker* linker = registered<KXModelLinker>();
  KXModel* a = registered<FakeCompound>();
  linker->setObjectA(a);
  // Repeats the linker's own id, so loading doesn't move it to another one.
  linker->loadAttributes(parse(dict({{"id", str(std::to_string(linker->id()))},
                                     {"Speed", dict({{"value", str("2.5")}})},
                                     {"Torque", dict({{"value", str("50")}})},
                                     {"Button Activated", dict({{"value", str("1")}})}})));
  // The cast fails if the linker falls back to the base clone, which makes a plain KXModel.
  KXModelLinker* copy = dynamic_cast<KXModelLinker*>(linker->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->id(), linker->id());
  EXPECT_EQ(copy->objectA(), a);
  EXPECT_EQ(copy->objectB(), nullptr);
  EXPECT_EQ(copy->speed(), 2.5f);
  EXPECT_EQ(copy->torque(), 50.0f);
  EXPECT_TRUE(copy->buttonActivated());
  EXPECT_EQ(controller().modelsOfClass("KXModelLinker").back(), copy);
}
