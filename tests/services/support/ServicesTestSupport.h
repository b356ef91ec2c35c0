#pragma once
// Helpers of the services tests: fixtures that start and end each test with empty score, checkpoint
// and lock-state tables and no world, over the live catalogue.

#include <cstdint>
#include <string>

#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/TempFolder.h"

class KXPSettingsController;

namespace services_testing {

class TablesTest : public catalogue_testing::CatalogueTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers general settings whose editor version is the text: the document's version from then on.
  static void setDocumentVersion(const std::string& version);
};

// Besides: the key-value store in a temporary folder, no progress store at the start and end of each
// test, and the refill clock at m_now.
class StoreTest : public TablesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static KXPSettingsController* store();
  // Drops the progress store and the key-value store, so that the next store reads what is on disk.
  static KXPSettingsController* reopen();
  const std::string& storeFile() const { return m_storeFile; }

  std::int64_t m_now = 1700000000;  // seconds since 1970
  testing_support::TempFolder m_folder;

 private:
  std::string m_storeFile;
};

}  // namespace services_testing
