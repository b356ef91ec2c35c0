#include "tests/services/support/ServicesTestSupport.h"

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

}  // namespace services_testing
