/*
 * Tests the controller as the registry of models: one index finds a model by its id across all
 * classes, another lists models by class in order, and both must change together. Registering a
 * model hands the caller's reference to the registry, which gives it up at the clean. The same
 * controller holds the factory table, the id counter, the loader's position and the switch that
 * decides whether adding and removing models runs refreshers; the clean resets the last three.
 */
#include "model/core/KXModelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelLoaderState.h"
#include "model/core/KXModelRefreshers.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// Returns an unregistered model whose reference belongs to the caller. Its destruction is counted
// under the class name, which lets tests see when the registry lets go.
KXModel* sample(const char* className = "KXModelSample") { return new CountedModel(className, ""); }

std::vector<std::string> names(const std::vector<KXModel*>& models) {
  std::vector<std::string> result;
  for (const KXModel* model : models) result.push_back(model->name());
  return result;
}

}  // namespace

using ControllerTest = ModelTest;

TEST_F(ControllerTest, AddModelInsertsAtAnIndexBelowTheLengthAndAppendsOtherwise) {
  const struct {
    int index;
    std::vector<std::string> order;
  } rows[] = {{-1, {"a", "b", "new"}}, {0, {"new", "a", "b"}}, {1, {"a", "new", "b"}},
              {2, {"a", "b", "new"}},  {7, {"a", "b", "new"}}, {INT_MIN, {"a", "b", "new"}}};
  // With two models listed, just 0 and 1 lie below the length and insert; 2, 7 and the negative
  // indexes append. The clean gives each row an empty class list again.
  for (const auto& row : rows) {
    controller().clean();
    for (const char* name : {"a", "b"}) {
      KXModel* model = sample();
      model->nameAttribute()->setValue(name);
      ASSERT_TRUE(controller().addModel(model, -1));
    }
    KXModel* model = sample();
    model->nameAttribute()->setValue("new");
    ASSERT_TRUE(controller().addModel(model, row.index));
    EXPECT_EQ(names(controller().modelsOfClass("KXModelSample")), row.order) << row.index;
    EXPECT_EQ(controller().indexInClass(model),
              static_cast<int>(std::find(row.order.begin(), row.order.end(), "new") - row.order.begin()));
  }
}

TEST_F(ControllerTest, AModelWithATakenIdStaysOutOfBothIndexes) {
  KXModel* first = sample();
  controller().addModel(first, -1);
  EXPECT_FALSE(controller().addModel(first, -1));
  KXModel* second = sample("KXModelOther");
  second->loadAttributes(parse(dict({{"id", str(std::to_string(first->id()))}})));
  // The second model now has the first one's id, so it must be refused before either index is
  // touched; entering it in the class list alone would leave a model that no id lookup finds.
  EXPECT_FALSE(controller().addModel(second, -1));
  EXPECT_EQ(controller().modelById(first->id()), first);
  EXPECT_TRUE(controller().modelsOfClass("KXModelOther").empty());
  EXPECT_EQ(controller().firstModelOfClass("KXModelOther"), nullptr);
  EXPECT_EQ(controller().indexInClass(second), -1);
  EXPECT_FALSE(controller().addModel(nullptr, -1));
  // Removing the unregistered twin must not take the registered model's entry.
  EXPECT_FALSE(controller().removeModel(second));
  EXPECT_EQ(controller().modelById(first->id()), first);
  // A refused model stays the caller's, so the test releases it here.
  second->release();
}

TEST_F(ControllerTest, RemoveModelKeepsTheClassListAndTheModelAliveUntilTheClean) {
  KXModel* model = sample();
  controller().addModel(model, -1);
  const int before = destroyed("KXModelSample");
  EXPECT_TRUE(controller().removeModel(model));
  EXPECT_FALSE(controller().removeModel(model));
  // The model's id can still be read because removal keeps the registry's reference until the
  // clean; it takes the model out of the lookups without destroying it.
  EXPECT_EQ(controller().modelById(model->id()), nullptr);
  EXPECT_TRUE(controller().modelsOfClass("KXModelSample").empty());
  EXPECT_EQ(destroyed("KXModelSample"), before);
  // Registering it again hands the kept reference back to the registry: still freed once.
  EXPECT_TRUE(controller().addModel(model, -1));
  controller().clean();
  EXPECT_EQ(destroyed("KXModelSample"), before + 1);
}

TEST_F(ControllerTest, EveryModelIsFoundByItsIdThroughManyAdditionsRemovalsAndNewIds) {
  // Ids far apart, in one run (as a document numbers its models) and at a large power-of-two step.
  const struct {
    unsigned int first;
    unsigned int step;
  } rows[] = {{1, 37}, {1, 1}, {5, 1024}};
  for (const auto& row : rows) {
    controller().clean();
    const auto idOf = [&row](unsigned int i) { return row.first + i * row.step; };
    std::vector<KXModel*> models;
    for (unsigned int i = 0; i < 3000; ++i) {
      KXModel* model = sample();
      // The id is set before the model is added, so it is registered under the chosen id and not
      // the one it was made with.
      model->loadAttributes(parse(dict({{"id", str(std::to_string(idOf(i)))}})));
      ASSERT_TRUE(controller().addModel(model, -1)) << i;
      models.push_back(model);
    }
    // A third leave, a third take new ids (above every id so far), a third stay as they are.
    const unsigned int moved = idOf(3000) + 500000;
    unsigned int highest = 0;
    for (unsigned int i = 0; i < models.size(); ++i) {
      if (i % 3 == 0) {
        EXPECT_TRUE(controller().removeModel(models[i])) << i;
      } else if (i % 3 == 1) {
        // These models are registered when their id changes, so the registry has to move the
        // entry: the old id must find nothing and the new one the model.
        models[i]->loadAttributes(parse(dict({{"id", str(std::to_string(moved + i))}})));
        highest = moved + i;
      }
    }
    EXPECT_EQ(controller().modelCount(), 2000u) << row.step;
    for (unsigned int i = 0; i < models.size(); ++i) {
      EXPECT_EQ(controller().modelById(idOf(i)), i % 3 == 2 ? models[i] : nullptr) << row.step << " " << i;
      if (i % 3 == 1) {
        EXPECT_EQ(controller().modelById(moved + i), models[i]) << row.step << " " << i;
      }
    }
    for (unsigned int i = 0; i < models.size(); i += 3) EXPECT_TRUE(controller().addModel(models[i], -1)) << i;
    EXPECT_EQ(controller().modelCount(), 3000u);
    for (unsigned int i = 0; i < models.size(); ++i) EXPECT_TRUE(controller().isRegistered(models[i])) << i;
    // New models take ids above all of them.
    KXModel* created = controller().createModel("KXModelLinker");
    ASSERT_NE(created, nullptr);
    EXPECT_GT(created->id(), highest) << row.step;
    EXPECT_EQ(controller().modelById(created->id()), created) << row.step;
  }
}

TEST_F(ControllerTest, TheFactoryTableKeepsTheFixedClassOrderWhoeverRegistersFirst) {
  const std::vector<std::string> live = controller().factoryNames();
  ASSERT_FALSE(live.empty());
  EXPECT_TRUE(controller().hasFactory("KXModelGeneralSettings"));
  EXPECT_TRUE(controller().hasFactory("KXModelLinker"));
  const std::vector<std::string>& order = KXModelController::classOrder();
  ASSERT_EQ(order.size(), 68u);
  // A name outside the order gets rank 68, the length, so two unlisted names would tie; the loop
  // over the mixed table therefore stops short of the last two.
  auto rank = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  for (size_t i = 1; i < live.size(); ++i) EXPECT_LT(rank(live[i - 1]), rank(live[i])) << live[i];

  controller().registerFactory("KXModelZZUnlisted", [] { return sample("KXModelZZUnlisted"); });
  registerFakeFactories();
  controller().registerFactory("KXModelAAUnlisted", [] { return sample("KXModelAAUnlisted"); });
  const std::vector<std::string> mixed = controller().factoryNames();
  EXPECT_EQ(mixed.front(), "KXModelAnimation");
  // Unlisted classes follow the listed ones in order of registration, so ZZ stays ahead of AA; a
  // sort by name would swap them.
  EXPECT_EQ(mixed[mixed.size() - 2], "KXModelZZUnlisted");
  EXPECT_EQ(mixed.back(), "KXModelAAUnlisted");
  for (size_t i = 1; i + 2 < mixed.size(); ++i) EXPECT_LT(rank(mixed[i - 1]), rank(mixed[i])) << mixed[i];

  // Registering a name again replaces its factory in place.
  controller().registerFactory("KXModelLinker", [] { return sample("KXModelLinker"); });
  EXPECT_EQ(controller().factoryNames(), mixed);
  KXModel* made = controller().makeModel("KXModelLinker");
  EXPECT_EQ(dynamic_cast<CountedModel*>(made), made);
  // The reference from makeModel is the caller's, unlike that from createModel, which goes to the
  // registry.
  made->release();
  controller().removeFactory("KXModelZZUnlisted");
  controller().removeFactory("KXModelAAUnlisted");
}

TEST_F(ControllerTest, CreateModelRegistersWhatItMakesAndRefusesUnknownClasses) {
  testing_support::LogCapture log;
  EXPECT_EQ(controller().createModel("KXModelNoSuchClass"), nullptr);
  EXPECT_EQ(log.count("no class KXModelNoSuchClass"), 1u);
  KXModel* linker = controller().createModel("KXModelLinker");
  ASSERT_NE(linker, nullptr);
  EXPECT_TRUE(controller().isRegistered(linker));
  EXPECT_EQ(controller().firstModelOfClass("KXModelLinker"), linker);
}

TEST_F(ControllerTest, IdsStartAtOneAfterACleanAndStayAboveEveryIdReadFromADocument) {
  KXModel* first = sample();
  EXPECT_EQ(first->id(), 1u);
  first->release();

  controller().clean();
  KXModel* loaded = sample();
  loaded->loadAttributes(parse(dict({{"id", str("900")}})));
  controller().addModel(loaded, -1);
  // Taking in id 900 raises the counter, so the next id made here is above it and cannot collide.
  KXModel* runtime = controller().createModel("KXModelLinker");
  EXPECT_GT(runtime->id(), 900u);
  EXPECT_TRUE(controller().isRegistered(runtime));

  // A document id at the top of the range: the counter wraps and passes over the registered ids.
  controller().clean();
  for (const char* id : {"0", "1", "4294967295"}) {
    KXModel* model = sample();
    model->loadAttributes(parse(dict({{"id", str(id)}})));
    ASSERT_TRUE(controller().addModel(model, -1)) << id;
  }
  // From 4294967295 the counter wraps to 0. As 0 and 1 are registered, it goes on to 2, the first
  // free id.
  KXModel* afterWrap = controller().createModel("KXModelLinker");
  EXPECT_EQ(afterWrap->id(), 2u);
  EXPECT_TRUE(controller().isRegistered(afterWrap));
}

TEST_F(ControllerTest, CleanReleasesEveryModelOnceResetsTheLoaderAndSwitchesRefreshOnQuietly) {
  int refreshes = 0;
  KXModelRefreshers::add(KXModelRefresher::kNodeUI, [&refreshes] { ++refreshes; });
  for (int i = 0; i < 5; ++i) controller().addModel(sample(), -1);
  controller().removeModel(controller().firstModelOfClass("KXModelSample"));
  KXModel* unregistered = sample();
  unregistered->clone();  // a plain copy, registered
  unregistered->release();
  controller().setAutoRefresh(false, false);
  // Counted after the unregistered model was released, so the difference is the clean's alone:
  // four models still registered plus the removed one, whose reference was kept until now, make
  // five.
  const int before = destroyed("KXModelSample");

  testing_support::LogCapture log;
  controller().clean();
  EXPECT_EQ(log.count("[KXModelController] -- Cleaning"), 1u);
  EXPECT_EQ(destroyed("KXModelSample"), before + 5);  // the clone is a plain model, not counted
  EXPECT_EQ(controller().modelCount(), 0u);
  EXPECT_EQ(controller().idCounter(), 0u);
  EXPECT_EQ(controller().loaderState().phase(), KXModelLoadPhase::kAttributes);
  EXPECT_EQ(controller().loaderState().currentClass(), "KXModelGeneralSettings");
  // Refresh was switched off above; the clean turns it on again without running a refresher, which
  // is why the count stays at 0.
  EXPECT_TRUE(controller().autoRefresh());
  EXPECT_TRUE(KXModelController::autoRefreshEnabled());
  EXPECT_EQ(refreshes, 0);
}

TEST_F(ControllerTest, SwitchingRefreshOnRunsEveryRefresherOnceInOrder) {
  std::vector<int> calls;
  for (int slot = 0; slot < KXModelRefreshers::kSlotCount; ++slot) {
    KXModelRefreshers::add(static_cast<KXModelRefresher>(slot), [&calls, slot] { calls.push_back(slot); });
  }
  // The second argument asks for the refreshers to run, and they do so just when the switch goes
  // from off to on. On to on, on to off, and off to on with false each leave the list empty.
  controller().setAutoRefresh(true, true);  // already on
  EXPECT_TRUE(calls.empty());
  controller().setAutoRefresh(false, true);
  EXPECT_FALSE(KXModelController::autoRefreshEnabled());
  EXPECT_TRUE(calls.empty());
  controller().setAutoRefresh(true, false);
  EXPECT_TRUE(calls.empty());
  controller().setAutoRefresh(false, false);
  controller().setAutoRefresh(true, true);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ControllerTest, ModelsOfSomeClassesRefreshTheListsThatNameThemWhileRefreshIsOn) {
  std::vector<int> calls;
  for (int slot = 0; slot < KXModelRefreshers::kSlotCount; ++slot) {
    KXModelRefreshers::add(static_cast<KXModelRefresher>(slot), [&calls, slot] { calls.push_back(slot); });
  }
  const struct {
    const char* className;
    std::vector<int> refreshers;
  } rows[] = {{"KXNodeScene", {1}},
              {"KXModelObjectLockButton", {2}},
              {"KXModelAssetCharacter", {3, 6}},
              {"KXModelAssetPowerup", {4, 5}},
              {"KXModelObjectLabel", {}}};
  for (const auto& row : rows) {
    // The list is cleared before adding and again before removing, because each must run the same
    // refreshers: a character asset, for example, runs slot 3 and then 6 both times.
    calls.clear();
    KXModel* model = sample(row.className);
    controller().addModel(model, -1);
    EXPECT_EQ(calls, row.refreshers) << row.className;
    calls.clear();
    controller().removeModel(model);
    EXPECT_EQ(calls, row.refreshers) << row.className;
  }
  controller().setAutoRefresh(false, false);
  calls.clear();
  controller().addModel(sample("KXModelAssetCharacter"), -1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ControllerTest, EditorVersionComesFromTheCurrentSettings) {
  // Starting from -1 shows that all three numbers are written; 2.0.0 is the answer before this
  // test makes any settings.
  int major = -1, minor = -1, patch = -1;
  KXModelController::editorVersion(major, minor, patch);
  EXPECT_EQ(major, 2);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(patch, 0);

  const struct {
    const char* text;
    int major, minor, patch;
  } rows[] = {
      {"1.4.2", 1, 4, 2}, {"3.10.0b", 3, 10, 0}, {"", 0, 0, 0}, {"7", 7, 0, 0}, {"99999999999.1.1", INT_MAX, 1, 1}};
  // Each pass makes new settings, and the result follows the newest. A trailing letter is ignored,
  // so "3.10.0b" gives 3, 10, 0; absent parts become 0, so "7" gives 7, 0, 0; and 99999999999 does
  // not fit an int and becomes INT_MAX.
  for (const auto& row : rows) {
    KXModel* settings = controller().createModel("KXModelGeneralSettings");
    // The entry repeats the model's own id because an entry without one takes id 0.
    settings->loadAttributes(parse(dict({{"id", str(std::to_string(settings->id()))}, {"_qdVersion", str(row.text)}})));
    KXModelController::editorVersion(major, minor, patch);
    EXPECT_EQ(major, row.major) << row.text;
    EXPECT_EQ(minor, row.minor) << row.text;
    EXPECT_EQ(patch, row.patch) << row.text;
  }
}

TEST_F(ControllerTest, AModelDestroyedWhileRegisteredLeavesNoPointerBehind) {
  KXModel* model = sample();
  controller().addModel(model, -1);
  const unsigned int id = model->id();
  testing_support::LogCapture log;
  // The registry's reference is the only one, so this destroys the model. Both indexes must drop
  // it at once, or the next lookup would return a dangling pointer.
  model->release();  // a holder's mistake: the registry's reference is gone
  EXPECT_EQ(controller().modelById(id), nullptr);
  EXPECT_TRUE(controller().modelsOfClass("KXModelSample").empty());
  EXPECT_EQ(log.count("was destroyed while registered"), 1u);
}
