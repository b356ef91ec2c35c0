#pragma once
// Helpers of the services tests: fixtures that start and end each test with empty score, checkpoint
// and lock-state tables and no world, over the live catalogue.

#include <string>

#include "tests/model/catalogue/CatalogueTestSupport.h"

namespace services_testing {

class TablesTest : public catalogue_testing::CatalogueTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers general settings whose editor version is the text: the document's version from then on.
  static void setDocumentVersion(const std::string& version);
};

}  // namespace services_testing
