#pragma once
// Helpers of the catalogue tests: a fixture with the live catalogue (factories, refreshers and shape
// factory as the program has them), loading of inline document entries, and the round trip of a
// document through the models' writers.

#include <map>
#include <string>
#include <vector>

#include "tests/model/core/ModelTestSupport.h"

namespace catalogue_testing {

class CatalogueTest : public model_testing::ModelTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads the attributes entries, then the connections entries (each a dict(...) text), as the loader
  // reads two files of a document.
  static void load(const std::vector<std::string>& attributes, const std::vector<std::string>& connections = {});
  template <class Model>
  static Model* model(unsigned int id) {
    return dynamic_cast<Model*>(controller().modelById(id));
  }
  // Every registered model's attributes and connections entries, written by the models, as
  // property-list text keyed by id.
  static std::map<unsigned int, std::string> savedAttributes();
  static std::map<unsigned int, std::string> savedConnections();
  // Writes every registered model, cleans the controller and reads the entries written back; the
  // models read back must write the same entries.
  static void expectRoundTrip();
};

// A headless engine besides: a view of 1136 x 640 on the director, caches dropped afterwards.
class CatalogueEngineTest : public CatalogueTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace catalogue_testing
