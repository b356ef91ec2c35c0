// A document holding one model of every class the controller makes, written by the models themselves
// and read back through the incremental loader: every class has a factory, every file is read, and the
// loader has nothing to complain about.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using catalogue_testing::CatalogueTest;
using model_testing::modelFile;
using model_testing::xmlOf;

TEST_F(CatalogueTest, ADocumentWithEveryClassLoadsThroughTheLoaderWithNothingToReport) {
  for (const std::string& className : KXModelController::classOrder()) {
    EXPECT_TRUE(controller().hasFactory(className)) << className;
  }

  // One model per factory row, each written into the files of its row.
  const std::vector<std::string> rows = controller().factoryNames();
  std::map<std::string, std::string> attributes;
  std::map<std::string, std::string> connections;
  std::map<std::string, unsigned int> madeIds;
  for (const std::string& row : rows) {
    KXModel* made = controller().createModel(row);
    ASSERT_NE(made, nullptr) << row;
    madeIds[row] = made->id();
    attributes[row] = modelFile({xmlOf(made->saveAttributes())});
    connections[row] = modelFile({xmlOf(made->saveConnections())});
  }
  testing_support::TempFolder folder;
  for (const std::string& row : rows) {
    folder.write(row + ".0.attributes.xml", attributes[row]);
    folder.write(row + ".0.connections.xml", connections[row]);
  }
  controller().clean();

  testing_support::LogCapture log;
  bool complete = false;
  for (int calls = 0; !complete && calls < 1000; ++calls) complete = controller().loadNext(folder.path());
  ASSERT_TRUE(complete);
  EXPECT_EQ(controller().loadingProgress(), 100);
  EXPECT_TRUE(controller().failedFiles().empty());

  static const std::regex reading(R"(\[KXModelController\] load data\([01]\) for class from file: .+)");
  int filesRead = 0;
  for (const std::string& line : log.lines()) {
    if (std::regex_match(line, reading)) {
      ++filesRead;
    } else if (line != "[KXModelController] -- Cleaning") {
      ADD_FAILURE() << line;
    }
  }
  EXPECT_EQ(filesRead, static_cast<int>(2 * rows.size()));
  for (const auto& [row, id] : madeIds) {
    const KXModel* loaded = controller().modelById(id);
    ASSERT_NE(loaded, nullptr) << row;
    const KXModel* fresh = controller().createModel(row);
    ASSERT_NE(fresh, nullptr) << row;
    EXPECT_EQ(loaded->className(), fresh->className()) << row;
  }
}
