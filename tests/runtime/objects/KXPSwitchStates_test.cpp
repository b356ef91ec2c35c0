/*
 * Checks the table of on/off states that button switches leave behind: which model an entry
 * belongs to, what a toggle of all entries touches and what a clear removes. The tests go through
 * free functions alone, so the table is shared between tests and the fixture empties it after each
 * one.
 */
#include "runtime/objects/KXPSwitchStates.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace catalogue_testing;

namespace {

class SwitchStatesTest : public CatalogueTest {
 protected:
  void TearDown() override {
    // Entries are looked up by model pointer, so they go before the base teardown runs and none is
    // left for the next test.
    clearSwitchStates();
    CatalogueTest::TearDown();
  }
  static KXModelObjectButtonSwitch* switchNamed(const char* name) {
    auto* model = dynamic_cast<KXModelObjectButtonSwitch*>(controller().createModel("KXModelObjectButtonSwitch"));
    model->nameAttribute()->setValue(name);
    return model;
  }
};

}  // namespace

TEST_F(SwitchStatesTest, StatesAreKeptPerModelNotPerName) {
  const KXModelObjectButtonSwitch* sound = switchNamed("Sound");
  const KXModelObjectButtonSwitch* twin = switchNamed("Sound");
  EXPECT_EQ(storedSwitchState(sound), std::nullopt);
  setSwitchState(sound, false);
  // Every button of the model reads the same entry; a model of the same name has none.
  EXPECT_EQ(storedSwitchState(sound), false);
  EXPECT_EQ(storedSwitchState(twin), std::nullopt);
  setSwitchState(sound, true);
  EXPECT_EQ(storedSwitchState(sound), true);
  // A null model is accepted on both sides: the write stores nothing and the read finds nothing.
  setSwitchState(nullptr, true);
  EXPECT_EQ(storedSwitchState(nullptr), std::nullopt);
}

TEST_F(SwitchStatesTest, ToggleInvertsOnlyPressedSwitchesAndClearForgetsThemAll) {
  const KXModelObjectButtonSwitch* off = switchNamed("A");
  const KXModelObjectButtonSwitch* on = switchNamed("B");
  const KXModelObjectButtonSwitch* neverPressed = switchNamed("C");
  setSwitchState(off, false);
  setSwitchState(on, true);
  toggleAllSwitchStates();
  EXPECT_EQ(storedSwitchState(off), true);
  EXPECT_EQ(storedSwitchState(on), false);
  EXPECT_EQ(storedSwitchState(neverPressed), std::nullopt);
  clearSwitchStates();
  for (const KXModelObjectButtonSwitch* model : {off, on, neverPressed}) {
    EXPECT_EQ(storedSwitchState(model), std::nullopt);
  }
  // With the table empty there is nothing to invert, so a toggle must not create entries.
  toggleAllSwitchStates();
  EXPECT_EQ(storedSwitchState(off), std::nullopt);
}
