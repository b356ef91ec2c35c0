/*
 * Each fixture resets its own state inside that of its base class: SetUp runs the base first and
 * TearDown runs it last. The tables, both shared stores, the store path and the clock outlive any
 * one fixture object, so they are reset before a test as well as after it. One test then cannot
 * see what another left behind.
 */
#include "tests/services/support/ServicesTestSupport.h"

#include "engine/director/CCDirector.h"
#include "engine/platform/CCUserDefault.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

using namespace catalogue_testing;
using namespace model_testing;

namespace services_testing {

namespace {

void emptyTables() {
  resetScores();
  resetCheckpoints();
  resetLockStates();
  setWorldKeySource(nullptr);
}

}  // namespace

void TablesTest::SetUp() {
  CatalogueTest::SetUp();
  emptyTables();
}

void TablesTest::TearDown() {
  emptyTables();
  CatalogueTest::TearDown();
}

void TablesTest::setDocumentVersion(const std::string& version) {
  load({entry("KXModelGeneralSettings", controller().nextId(), {{"_qdVersion", str(version)}})});
}

void StoreTest::SetUp() {
  TablesTest::SetUp();
  // file() only joins the path; this call creates neither the Game folder nor the XML file.
  m_storeFile = m_folder.file("Game/UserDefault.xml");
  KXPSettingsController::purgeSharedInstance();
  cc::CCUserDefault::purgeSharedUserDefault();
  cc::CCUserDefault::setStorePath(m_storeFile);
  KXPSettingsController::setClock([this] { return m_now; });
}

void StoreTest::TearDown() {
  KXPSettingsController::purgeSharedInstance();
  // The clock function holds this fixture's address, so it has to go before the fixture does.
  KXPSettingsController::setClock(nullptr);
  cc::CCUserDefault::purgeSharedUserDefault();
  cc::CCUserDefault::setStorePath(std::string());
  cc::CCDirector::sharedDirector()->reset();
  TablesTest::TearDown();
}

KXPSettingsController* StoreTest::store() { return KXPSettingsController::sharedInstance(); }

KXPSettingsController* StoreTest::reopen() {
  KXPSettingsController::purgeSharedInstance();
  cc::CCUserDefault::purgeSharedUserDefault();
  return KXPSettingsController::sharedInstance();
}

}  // namespace services_testing
