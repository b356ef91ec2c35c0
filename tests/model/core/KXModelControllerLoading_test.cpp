/*
 * Drives the document loader over temporary and fixture folders and checks which models exist
 * afterwards, what was logged and which files count as failed. Loading has two phases: attributes
 * files create the models, then connections files link them by id, which works across files
 * because the first phase is complete by then. Each class has a numbered series of files, and a
 * plain .xml file can serve both phases. The controller keeps the loader's place between calls, so
 * the tests repeat a call until it answers true; the later ones spread a file's entries over
 * several calls or supply files read ahead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/platform/CCPlistReader.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXModelLoaderState.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace model_testing;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

const std::string kFixtures = GP_MODEL_FIXTURES;

std::string settingsEntry(const char* id) {
  return dict({{"className", str("KXModelGeneralSettings")}, {"id", str(id)}});
}

std::string linkerEntry(const char* id, const char* speed) {
  return dict({{"className", str("KXModelLinker")}, {"id", str(id)}, {"Speed", dict({{"value", str(speed)}})}});
}

class LoaderTest : public ModelTest {
 protected:
  // Calls loadNext until it answers true; the number of calls, with the progress before each.
  int loadAll(const std::string& folder, std::vector<int>* progress = nullptr) {
    // The bound turns a loader that never answers true into a failed test instead of an endless
    // loop; -1 then differs from any real count of calls.
    for (int calls = 1; calls < 100000; ++calls) {
      const bool done = controller().loadNext(folder);
      // A call reads whole files.
      EXPECT_FALSE(controller().isInsideFile());
      if (progress != nullptr) progress->push_back(controller().loadingProgress());
      if (done) return calls;
    }
    ADD_FAILURE() << "the loader never finished";
    return -1;
  }
  KXModelLinker* linker(unsigned int id) { return dynamic_cast<KXModelLinker*>(controller().modelById(id)); }
  TempFolder m_folder;
};

}  // namespace

// Each class costs one call per phase to find that its series has ended, and the one file costs
// one more. With 10 factories that is 2 * 10 + 1 = 21 calls: index 0 reads the settings, indexes 1
// to 10 close the classes of the first phase, and index 11 opens the second at 50.
TEST_F(LoaderTest, AFolderWithOnlyTheSettingsTakesOneCallPerClassAndPhasePlusTheRead) {
  m_folder.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("1")}));
  const int classes = static_cast<int>(controller().factoryCount());
  std::vector<int> progress;
  EXPECT_EQ(loadAll(m_folder.path(), &progress), 2 * classes + 1);
  EXPECT_EQ(controller().modelCount(), 1u);
  EXPECT_NE(dynamic_cast<KXModelGeneralSettings*>(controller().modelById(1)), nullptr);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(controller().loaderState().phase(), KXModelLoadPhase::kDone);

  // The first figure of each phase is the one before any of its files is read.
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress[static_cast<size_t>(classes) + 1], 50);
  for (size_t i = 1; i + 1 < progress.size(); ++i) {
    EXPECT_LE(progress[i - 1], progress[i]) << i;
    EXPECT_LT(progress[i], 100) << i;
  }
  // The call before the last starts with all but two classes of the connections phase finished.
  const int expected = static_cast<int>(static_cast<double>(std::max(classes - 2, 0)) / classes * 50.0) + 50;
  // For 10 classes this is index 19, where 8 of them are finished: 8 / 10 * 50 + 50 = 90.
  EXPECT_EQ(progress[progress.size() - 2], expected);
}

// Number 0 has just a plain file, so both phases read it and its name is logged twice. Number 1
// has one file per phase. Number 2 is absent, which ends the series before number 3, so linker 7
// is not made and its file is not even mentioned in the log.
TEST_F(LoaderTest, ASeriesEndsAtItsFirstGapAndAFallbackServesBothPhases) {
  m_folder.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("1")}));
  m_folder.write("KXModelLinker.0.xml",
                 modelFile({dict({{"className", str("KXModelLinker")}, {"id", str("5")}, {"objectA", str("1")}})}));
  m_folder.write("KXModelLinker.1.attributes.xml", modelFile({linkerEntry("6", "1")}));
  m_folder.write("KXModelLinker.1.connections.xml", modelFile({dict({{"id", str("6")}, {"objectB", str("5")}})}));
  m_folder.write("KXModelLinker.3.attributes.xml", modelFile({linkerEntry("7", "1")}));
  LogCapture log;
  loadAll(m_folder.path());
  ASSERT_NE(linker(5), nullptr);
  ASSERT_NE(linker(6), nullptr);
  EXPECT_EQ(linker(7), nullptr);
  EXPECT_EQ(linker(5)->objectA(), controller().modelById(1));
  EXPECT_EQ(linker(6)->objectB(), linker(5));
  EXPECT_EQ(log.count("KXModelLinker.0.xml"), 2u);
  EXPECT_EQ(log.count("KXModelLinker.3"), 0u);
  EXPECT_TRUE(controller().failedFiles().empty());
}

// The files are written in an order unlike the expected one, so creation order cannot give the
// result. Nor can the factory table alone: it starts with animations, yet the settings are read
// before them.
TEST_F(LoaderTest, ClassesAreWalkedInTheTableOrderWithTheSettingsFirstInEachPhase) {
  registerFakeFactories();
  for (const char* className : {"KXModelLinker", "KXModelSound", "KXModelAnimation", "KXModelGeneralSettings"}) {
    m_folder.write(std::string(className) + ".0.xml", modelFile({}));
  }
  LogCapture log;
  loadAll(m_folder.path());
  std::vector<std::string> reads;
  for (const std::string& line : log.lines()) {
    const size_t at = line.rfind('/');
    if (line.find("load data(") != std::string::npos && at != std::string::npos) reads.push_back(line.substr(at + 1));
  }
  EXPECT_EQ(reads,
            (std::vector<std::string>{"KXModelGeneralSettings.0.xml", "KXModelAnimation.0.xml", "KXModelLinker.0.xml",
                                      "KXModelSound.0.xml", "KXModelGeneralSettings.0.xml", "KXModelAnimation.0.xml",
                                      "KXModelLinker.0.xml", "KXModelSound.0.xml"}));
}

TEST_F(LoaderTest, TheCallAfterCompletionCleansAndReadsTheDocumentAgain) {
  m_folder.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("3")}));
  m_folder.write("KXModelLinker.0.attributes.xml", modelFile({linkerEntry("4", "1")}));
  loadAll(m_folder.path());
  KXModel* before = controller().modelById(4);
  ASSERT_NE(before, nullptr);
  LogCapture log;
  // Loading has finished, so this call starts a new round: it cleans, then reads the first file,
  // leaving one model and progress at 0. The linker waits for a later call.
  EXPECT_FALSE(controller().loadNext(m_folder.path()));
  EXPECT_EQ(log.count("[KXModelController] -- Cleaning"), 1u);
  EXPECT_EQ(log.count("KXModelGeneralSettings.0.attributes.xml"), 1u);
  EXPECT_EQ(controller().modelCount(), 1u);
  EXPECT_EQ(controller().loadingProgress(), 0);
  loadAll(m_folder.path());
  EXPECT_EQ(controller().modelCount(), 2u);
}

TEST_F(LoaderTest, TheStartUpReadOfTheSettingsIsKeptAndReadingItAgainChangesNothing) {
  const std::string path = m_folder.write("KXModelGeneralSettings.0.attributes.xml",
                                          modelFile({dict({{"className", str("KXModelGeneralSettings")},
                                                           {"id", str("1")},
                                                           {"Application Name", dict({{"value", str("Lantern")}})}})}));
  // The answers of loadData are 0 for read, 1 for missing and 2 for unreadable; the second
  // argument is the phase, 0 for attributes and 1 for connections.
  EXPECT_EQ(controller().loadData(m_folder.file("missing.xml"), 0), 1);
  EXPECT_EQ(controller().loadData(path, 0), 0);
  KXModel* settings = controller().modelById(1);
  ASSERT_NE(settings, nullptr);
  LogCapture log;
  // No earlier round has completed, so the loader starts without a clean and meets the settings
  // already registered under id 1. The same object must survive, with no id clash logged, so that
  // a pointer taken at start-up stays valid.
  loadAll(m_folder.path());
  EXPECT_EQ(controller().modelById(1), settings);
  EXPECT_EQ(controller().modelCount(), 1u);
  EXPECT_EQ(log.count("id is taken"), 0u);
  EXPECT_EQ(KXModelGeneralSettings::current()->applicationName(), "Lantern");
}

// A missing file is an ordinary answer, since that is how a series ends, so it is neither logged
// nor listed as failed. A file that exists but cannot be used is both, whether it is cut short or
// is well formed with the wrong top element.
TEST_F(LoaderTest, LoadDataTellsMissingFromUnreadable) {
  const std::string broken = m_folder.write("broken.xml", "<plist><dict><key>ROOT</key><array>");
  const std::string other = m_folder.write("other.xml", "<plist><array/></plist>");
  LogCapture log;
  EXPECT_EQ(controller().loadData(m_folder.file("nothing.xml"), 0), 1);
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_EQ(controller().loadData(broken, 0), 2);
  EXPECT_EQ(controller().loadData(other, 1), 2);
  EXPECT_EQ(log.count("[KXModelController] load data - fail"), 2u);
  EXPECT_EQ(controller().failedFiles(), (std::vector<std::string>{broken, other}));
}

TEST_F(LoaderTest, AFileNestedTooDeepAnywhereLoadsNoModelAtAllEvenFromTheEntriesBeforeTheFault) {
  std::string deep;
  // This alone nests kMaxDepth levels; inside the file's own dictionary and ROOT array it goes
  // past the limit.
  for (int i = 0; i < CCPlistReader::kMaxDepth; ++i) deep += "<array>";
  for (int i = 0; i < CCPlistReader::kMaxDepth; ++i) deep += "</array>";
  m_folder.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("1")}));
  const std::string path =
      m_folder.write("KXModelLinker.0.attributes.xml", modelFile({linkerEntry("4", "1"), linkerEntry("5", "1"), deep}));
  LogCapture log;
  loadAll(m_folder.path());
  // Linkers 4 and 5 come before the deep entry and are well formed, yet neither is made, so the
  // fault has to be found before any entry becomes a model. The one model is the settings.
  EXPECT_EQ(controller().modelCount(), 1u);
  EXPECT_EQ(linker(4), nullptr);
  EXPECT_EQ(log.count("nested deeper"), 1u);
  EXPECT_EQ(controller().failedFiles(), std::vector<std::string>{path});
}

// ---- One fault per fixture folder: what can be read is, the rest is logged, nothing is reported as
// read that was not, and the document always completes.

TEST_F(LoaderTest, AFileWithoutRootFailsAndTheRestLoads) {
  LogCapture log;
  loadAll(kFixtures + "/no-root");
  EXPECT_EQ(controller().modelCount(), 1u);
  EXPECT_EQ(log.count("holds no \"ROOT\" array"), 1u);
  ASSERT_EQ(controller().failedFiles().size(), 1u);
  EXPECT_NE(controller().failedFiles()[0].find("KXModelLinker.0.attributes.xml"), std::string::npos);
}

TEST_F(LoaderTest, ATruncatedFileFailsAndItsFallbackIsRead) {
  LogCapture log;
  loadAll(kFixtures + "/truncated");
  ASSERT_EQ(controller().failedFiles().size(), 1u);
  EXPECT_NE(controller().failedFiles()[0].find("KXModelLinker.0.attributes.xml"), std::string::npos);
  EXPECT_EQ(log.count("[KXModelController] load data - fail"), 1u);
  EXPECT_EQ(linker(2), nullptr);
  ASSERT_NE(linker(4), nullptr);
  EXPECT_EQ(linker(4)->speed(), 5.0f);
}

TEST_F(LoaderTest, EntriesWithoutIdTakeIdZeroAndTheSecondIsLogged) {
  LogCapture log;
  loadAll(kFixtures + "/entries-without-id");
  ASSERT_NE(linker(0), nullptr);
  EXPECT_EQ(linker(0)->speed(), 1.0f);
  ASSERT_NE(linker(3), nullptr);
  EXPECT_EQ(controller().modelsOfClass("KXModelLinker").size(), 2u);
  EXPECT_EQ(log.count("1 entries without \"id\""), 1u);
  EXPECT_EQ(log.count("1 entries whose id is taken (first: KXModelLinker 0)"), 1u);
}

// An id is unique over all classes, not per class. Settings are read before linkers, so they hold
// 7 and the linker that also claims 7 is dropped. A clash is a fault of the entry, so the file
// itself is not listed as failed.
TEST_F(LoaderTest, TwoEntriesWithOneIdKeepTheFirstReadAcrossClasses) {
  LogCapture log;
  loadAll(kFixtures + "/duplicate-ids");
  EXPECT_NE(dynamic_cast<KXModelGeneralSettings*>(controller().modelById(7)), nullptr);
  ASSERT_NE(linker(8), nullptr);
  EXPECT_EQ(linker(8)->speed(), 2.0f);
  ASSERT_NE(linker(9), nullptr);
  EXPECT_EQ(controller().modelsOfClass("KXModelLinker").size(), 2u);
  EXPECT_EQ(log.count("2 entries whose id is taken (first: KXModelLinker 7)"), 1u);
  EXPECT_TRUE(controller().failedFiles().empty());
}

// A link that cannot be made leaves just that one end null: linker 2 keeps its objectB and linker
// 3 its objectA. Each bad end logs its own line, hence two from the linkers, while an entry whose
// own id names no model is counted apart.
TEST_F(LoaderTest, ConnectionsToMissingOrWrongModelsStayUnlinkedWithALine) {
  LogCapture log;
  loadAll(kFixtures + "/bad-connections");
  KXModelGeneralSettings* settings = dynamic_cast<KXModelGeneralSettings*>(controller().modelById(1));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->iconAttribute()->spriteContainer(), nullptr);
  EXPECT_EQ(log.count("[KXPAttributeSprite] - object type id mismatch"), 1u);
  ASSERT_NE(linker(2), nullptr);
  EXPECT_EQ(linker(2)->objectA(), nullptr);
  EXPECT_EQ(linker(2)->objectB(), settings);
  ASSERT_NE(linker(3), nullptr);
  EXPECT_EQ(linker(3)->objectA(), linker(2));
  EXPECT_EQ(linker(3)->objectB(), nullptr);
  EXPECT_EQ(log.count("[KXModelLinker]"), 2u);
  EXPECT_EQ(log.count("1 connections entries name no registered model (first: id 55)"), 1u);
}

TEST_F(LoaderTest, AttributeDictionariesMissingKeysLoadWhatTheyHoldAndSaySo) {
  LogCapture log;
  loadAll(kFixtures + "/partial-dictionaries");
  KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->applicationName(), "");
  EXPECT_EQ(settings->moveUpKey(), 0);
  EXPECT_EQ(settings->gravity().y, -50.0f);
  EXPECT_EQ(settings->gameSpeedMin(), 3.0f);
  EXPECT_FALSE(settings->attributeNamed("Game Speed Min")->isVisible());
  EXPECT_EQ(log.count("no \"value\""), 2u);
}

TEST_F(LoaderTest, NumbersThatAreNotNumbersKeepTheirValuesAndHugeOnesSaturate) {
  LogCapture log;
  loadAll(kFixtures + "/bad-numbers");
  KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  ASSERT_NE(settings, nullptr);
  // Text that is not a finite number leaves the field as it was. Integers past either end are
  // clamped to INT_MAX or INT_MIN, while 1e30 fits a float and is kept as it is.
  EXPECT_EQ(settings->gameSpeedMin(), 3.0f);
  EXPECT_EQ(settings->gameSpeedMax(), 10.0f);
  EXPECT_EQ(settings->gravity().x, 0.0f);
  EXPECT_EQ(settings->moveUpKey(), INT_MAX);
  EXPECT_EQ(settings->jumpTimeout(), 1e30f);
  EXPECT_EQ(settings->objectFrameRect().size.width, 1.0f);
  EXPECT_EQ(settings->screenAdjustment(), INT_MIN);

  // 4294967295 is the largest 32-bit unsigned id, so a counter raised to it has no higher id to
  // give and has to wrap round.
  KXModelLinker* huge = linker(4294967295u);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->speed(), 0.0f);
  EXPECT_EQ(huge->torque(), 200.0f);
  auto* torque = dynamic_cast<KXPAttributeFloat*>(huge->attributeNamed("Torque"));
  ASSERT_EQ(torque->curves(0).size(), 1u);
  EXPECT_EQ(torque->curves(0)[0]->keyCount(), 1u);
  EXPECT_GE(log.count("not a finite number"), 4u);
  EXPECT_EQ(log.count("[KXAnimationCurve]"), 1u);

  // A model made now cannot take the id of one read from the document.
  KXModel* made = controller().createModel("KXModelLinker");
  // Registration refuses a taken id, so being registered proves that the new id was free.
  EXPECT_TRUE(controller().isRegistered(made));
}

TEST_F(LoaderTest, UnknownClassesAndEntriesThatAreNotEntriesAreSkippedWithALine) {
  LogCapture log;
  loadAll(kFixtures + "/unknown-classes");
  EXPECT_EQ(controller().modelCount(), 2u);
  ASSERT_NE(linker(23), nullptr);
  EXPECT_EQ(log.count("2 entries of unknown class KXModelNoSuchThing"), 1u);
  EXPECT_EQ(log.count("1 entries without \"className\""), 1u);
  EXPECT_EQ(log.count("1 elements of \"ROOT\" are not dictionaries"), 1u);
  // Their ids are still out of reach of the models made at run time.
  EXPECT_GT(controller().createModel("KXModelLinker")->id(), 23u);
}

TEST_F(LoaderTest, AComponentListThatNamesItselfKeepsOnlyRealComponents) {
  // The fake compound and component classes have to be known before the load, or their entries
  // would be skipped as unknown classes.
  registerFakeFactories();
  LogCapture log;
  loadAll(kFixtures + "/self-listing-components");
  FakeCompound* holder = dynamic_cast<FakeCompound*>(controller().modelById(10));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "holder");
  FakeComponent* component = dynamic_cast<FakeComponent*>(controller().modelById(11));
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(holder->components(), (std::vector<KXModelComponent*>{component}));
  EXPECT_EQ(component->parent(), holder);
  EXPECT_EQ(log.count("which is itself"), 1u);
  EXPECT_EQ(log.count("which is not a component"), 1u);
  EXPECT_EQ(log.count("which is not registered"), 1u);
}

// ---- Loading in parts: a file's entries spread over calls.

namespace {

// Every registered model, by class in the loader's order, with what it would save.
std::string snapshot(KXModelController& models) {
  // Text is compared because the two loads make different objects, with a clean between them, so
  // pointers could not match. Class order, ids and saved values must agree.
  std::string text;
  for (const std::string& className : models.factoryNames()) {
    for (const KXModel* model : models.modelsOfClass(className)) {
      text += className + " " + std::to_string(model->id()) + " " + xmlOf(model->saveAttributes()) +
              xmlOf(model->saveConnections()) + "\n";
    }
  }
  return text;
}

// The path of each "load data(" line, in order.
std::vector<std::string> filesRead(const LogCapture& log) {
  std::vector<std::string> files;
  const std::string marker = "for class from file: ";
  for (const std::string& line : log.lines()) {
    const size_t at = line.find(marker);
    if (line.find("load data(") != std::string::npos && at != std::string::npos) {
      files.push_back(line.substr(at + marker.size()));
    }
  }
  return files;
}

}  // namespace

TEST_F(LoaderTest, InPartsTheLoaderWritesTheSameLinesAndMakesTheSameModelsAsWholeFiles) {
  registerFakeFactories();
  TempFolder built;
  built.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("1")}));
  // Together these files cover an unknown class, a speed that is not a number, an id taken by an
  // earlier file (5), an entry for a model that does not exist (77) and a model linked by two
  // separate entries (8).
  built.write("KXModelLinker.0.xml",
              modelFile({linkerEntry("5", "1"), linkerEntry("6", "2"),
                         dict({{"className", str("KXModelNoSuchThing")}, {"id", str("9")}}), linkerEntry("7", "x")}));
  built.write("KXModelLinker.1.attributes.xml", modelFile({linkerEntry("8", "1"), linkerEntry("5", "3")}));
  built.write("KXModelLinker.1.connections.xml",
              modelFile({dict({{"id", str("8")}, {"objectA", str("5")}}), dict({{"id", str("77")}}),
                         dict({{"id", str("8")}, {"objectB", str("6")}})}));
  for (const std::string& folder : {built.path(), kFixtures + "/truncated", kFixtures + "/self-listing-components",
                                    kFixtures + "/unknown-classes", kFixtures + "/bad-connections"}) {
    SCOPED_TRACE(folder);
    controller().clean();
    LogCapture wholeLog;
    loadAll(folder);
    const std::string whole = snapshot(controller());
    const std::vector<std::string> wholeLines = wholeLog.lines();
    // The lines were copied before this clean and the next capture starts after it, so its log
    // line is in neither list. Without it the first part would itself begin with a clean, as a
    // call after completion does.
    controller().clean();

    // One entry a call: every call inside a file keeps the progress the file began with.
    LogCapture log;
    int insideCalls = 0;
    int progress = -1;
    for (int calls = 0;; ++calls) {
      ASSERT_LT(calls, 10000);
      // Asked before the call: if the loader is already inside a file, its progress must still be
      // the figure noted by the call that opened that file.
      const bool inside = controller().isInsideFile();
      if (inside) {
        ++insideCalls;
        EXPECT_EQ(controller().loadingProgress(), progress);
      }
      const bool done = controller().loadNextPart(folder, KXModelController::ReadAhead(), 1);
      if (!inside) progress = controller().loadingProgress();
      if (done) break;
    }
    // This folder's files are written above and some hold several entries. If no call ever stopped
    // inside a file, the comparison would prove nothing about loading in parts.
    if (folder == built.path()) {
      EXPECT_GT(insideCalls, 3);
    }
    EXPECT_EQ(log.lines(), wholeLines);
    EXPECT_EQ(snapshot(controller()), whole);
    EXPECT_EQ(controller().loadingProgress(), 100);
  }
}

TEST_F(LoaderTest, TheFileAheadIsTheNextFileTheLoaderReadsAndAFileReadAheadIsTheOneUsed) {
  m_folder.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("1"), settingsEntry("2")}));
  m_folder.write("KXModelLinker.0.xml", modelFile({linkerEntry("5", "1"), linkerEntry("6", "2")}));
  m_folder.write("KXModelLinker.1.attributes.xml", modelFile({linkerEntry("7", "1")}));
  m_folder.write("KXModelLinker.2.attributes.xml", "<plist><dict><key>ROOT</key><array>");  // damaged
  m_folder.write("KXModelLinker.2.xml", modelFile({linkerEntry("8", "1")}));
  m_folder.write("KXModelLinker.3.connections.xml", modelFile({}));  // past the gap in phase 0
  m_folder.write("KXModelSound.0.connections.xml", modelFile({}));

  // Each prediction is the path of the next "load data(" line; the last one is empty. The file
  // predicted is read ahead as the data loader reads it, and that reading is the one used: the
  // linkers' second file is rewritten on disk once it is read ahead.
  const std::string rewritten = m_folder.file("KXModelLinker.1.attributes.xml");
  std::vector<std::pair<std::string, size_t>> predictions;  // with the count of files read before
  std::unique_ptr<CCPlistStream> ahead;
  std::string aheadPath;
  int used = 0;
  // Hands over the stream at most once: the move leaves `ahead` null, so asking again, or asking
  // for another path, gives null and the loader reads the file itself.
  const KXModelController::ReadAhead take = [&](const std::string& path) -> std::unique_ptr<CCPlistStream> {
    if (path != aheadPath || ahead == nullptr) return nullptr;
    ++used;
    return std::move(ahead);
  };
  LogCapture log;
  for (int calls = 0;; ++calls) {
    ASSERT_LT(calls, 10000);
    const std::string predicted = controller().fileAhead(m_folder.path());
    // The prediction is stored with the number of reads so far, which is the index the next read
    // will have once the log is complete.
    predictions.emplace_back(predicted, filesRead(log).size());
    // While the prediction stays the same the file is not read ahead again; aheadPath keeps its
    // value even after the stream has been handed over.
    if (predicted != aheadPath) {
      aheadPath = predicted;
      ahead = predicted.empty() ? nullptr : KXModelController::readFile(predicted);
      if (ahead != nullptr) ahead->parse();
      // The stream was parsed from the old text, with linker 7. Rewriting the file to hold 70
      // shows which version the loader uses.
      if (predicted == rewritten) m_folder.write("KXModelLinker.1.attributes.xml", modelFile({linkerEntry("70", "1")}));
    }
    if (controller().loadNextPart(m_folder.path(), take, 1)) break;
  }
  const std::vector<std::string> reads = filesRead(log);
  for (const auto& [path, readsBefore] : predictions) {
    EXPECT_EQ(path, readsBefore < reads.size() ? reads[readsBefore] : "") << readsBefore;
  }
  EXPECT_EQ(predictions.back().first, "");
  EXPECT_EQ(log.count("XML error"), 1u);
  // Settings 1 and 2 and linkers 5, 6, 7 and 8; the damaged file gives none, and 8 comes from its
  // plain file.
  EXPECT_EQ(controller().modelCount(), 6u);
  EXPECT_NE(linker(7), nullptr);
  EXPECT_EQ(linker(70), nullptr);
  EXPECT_NE(linker(8), nullptr);
  // Number 0 is a plain file, so it serves attributes and connections. The connections series ends
  // at number 1, which has neither a connections nor a plain file, so number 3 is out of reach.
  EXPECT_EQ(std::count(reads.begin(), reads.end(), m_folder.file("KXModelLinker.0.xml")), 2);
  EXPECT_EQ(std::count(reads.begin(), reads.end(), m_folder.file("KXModelLinker.3.connections.xml")), 0);
  // Every file but the fallback after the damaged one came read ahead.
  EXPECT_EQ(used, static_cast<int>(reads.size()) - 1);
}

TEST_F(LoaderTest, CleaningInsideAFileDropsItAndTheNextCallStartsOver) {
  m_folder.write("KXModelGeneralSettings.0.attributes.xml", modelFile({settingsEntry("1")}));
  m_folder.write("KXModelGeneralSettings.0.connections.xml", modelFile({}));
  // Three entries at one entry a call make the loop below stop inside this file; the single
  // settings entry is used up in one call.
  m_folder.write("KXModelLinker.0.attributes.xml",
                 modelFile({linkerEntry("4", "1"), linkerEntry("5", "1"), linkerEntry("6", "1")}));
  while (!controller().isInsideFile()) ASSERT_FALSE(controller().loadNextPart(m_folder.path(), {}, 1));
  // Inside the last attributes file, the next file is the first of the connections phase.
  EXPECT_EQ(controller().fileAhead(m_folder.path()), m_folder.file("KXModelGeneralSettings.0.connections.xml"));
  // The clean drops the half-read file and the loader's place along with the models. If the place
  // were kept, the next load would go on from the middle and miss entries; instead a full round
  // gives the settings and three linkers.
  controller().clean();
  EXPECT_FALSE(controller().isInsideFile());
  EXPECT_EQ(controller().modelCount(), 0u);
  LogCapture log;
  loadAll(m_folder.path());
  EXPECT_EQ(controller().modelCount(), 4u);
  EXPECT_EQ(log.count("KXModelLinker.0.attributes.xml"), 1u);
}
