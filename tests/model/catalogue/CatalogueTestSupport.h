#pragma once
// Helpers of the catalogue tests: a fixture with the live catalogue (factories, refreshers and shape
// factory as the program has them), loading of inline document entries, and the round trip of a
// document through the models' writers.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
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

// ---- document entries written inline (each a dict(...) text)
using Keys = std::initializer_list<std::pair<std::string, std::string>>;
// The dict(...) text with more keys appended.
std::string withKeys(std::string text, Keys more);
// An attributes entry: each pair names an attribute (or a plain key) and holds its text.
std::string entry(const std::string& className, unsigned int id, Keys more = {});
// A connections entry.
std::string links(unsigned int id, Keys more);
// A links dictionary naming one model.
std::string link(unsigned int id);
// A value dictionary of one value, and an enumeration's selection.
std::string value(const std::string& text);
std::string selected(const std::string& key);

}  // namespace catalogue_testing
