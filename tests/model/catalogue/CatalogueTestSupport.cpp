/*
 * Builds property-list text for model entries, feeds it to the model controller and reads back
 * what the models write, so that tests can compare documents as strings. Loading takes two passes,
 * attributes and then connections, and saving gives one map for each, keyed by model id. The round
 * trip joins both: it saves all registered models, cleans the controller, loads the saved text and
 * saves again. The fixtures add the registered factories and, for engine tests, a headless view,
 * and they undo global state in TearDown.
 */
#include "tests/model/catalogue/CatalogueTestSupport.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/view/CCEGLView.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModel.h"

using namespace cc;
using namespace model_testing;

namespace catalogue_testing {

namespace {

// Property-list text with the keys of every dictionary sorted: a dictionary's key order carries no
// meaning in the format.
std::string canonicalXml(const CCObject* value) {
  if (const CCDictionary* entries = dynamic_cast<const CCDictionary*>(value)) {
    // The map sorts by key, and nested values are made canonical before they are stored. Entries
    // b, a and entries a, b therefore give the same text, while arrays below keep their order,
    // which does count.
    std::map<std::string, std::string> sorted;
    for (const CCDictionary::Entry& entry : entries->entries()) sorted[entry.key] = canonicalXml(entry.value);
    std::string out = "<dict>";
    for (const auto& [key, text] : sorted) out += "<key>" + key + "</key>" + text;
    return out + "</dict>";
  }
  if (const CCArray* items = dynamic_cast<const CCArray*>(value)) {
    std::string out = "<array>";
    for (const CCObject* item : *items) out += canonicalXml(item);
    return out + "</array>";
  }
  return xmlOf(value);
}

// The general settings first, as the loader reads them; then the classes in the loader's order.
std::vector<std::string> classesInLoadingOrder() {
  std::vector<std::string> classes{"KXModelGeneralSettings"};
  for (const std::string& className : KXModelController::sharedInstance()->factoryNames()) {
    // The general settings already stand in front; without this test their models would be listed
    // twice.
    if (className != classes.front()) classes.push_back(className);
  }
  return classes;
}

}  // namespace

void CatalogueTest::SetUp() {
  ModelTest::SetUp();
  controller().registerAllFactories();
}

void CatalogueTest::TearDown() {
  // These sources are static and outlive the fixture, so one set by a test would still answer in
  // the next.
  KXModelScreen::setAdsRemovedSource(nullptr);
  KXModelSound::setMuteSources(nullptr, nullptr);
  KXModelObjectLabel::setPickedSectionSource(nullptr);
  ModelTest::TearDown();
}

void CatalogueTest::load(const std::vector<std::string>& attributes, const std::vector<std::string>& connections) {
  // A connections entry carries an id but no class name, so it can only refer to a model that the
  // attributes pass has already created. Swapping the two calls would leave it nothing to attach
  // to.
  controller().parse(parse(dict({{"ROOT", array(attributes)}})), 0, "attributes");
  controller().parse(parse(dict({{"ROOT", array(connections)}})), 1, "connections");
}

std::map<unsigned int, std::string> CatalogueTest::savedAttributes() {
  std::map<unsigned int, std::string> saved;
  for (const std::string& className : controller().factoryNames()) {
    // The map holds one text per id, so ids must be unique across classes; a second model with the
    // same id would replace the first.
    for (const KXModel* model : controller().modelsOfClass(className)) {
      saved[model->id()] = canonicalXml(model->saveAttributes());
    }
  }
  return saved;
}

std::map<unsigned int, std::string> CatalogueTest::savedConnections() {
  std::map<unsigned int, std::string> saved;
  for (const std::string& className : controller().factoryNames()) {
    for (const KXModel* model : controller().modelsOfClass(className)) {
      saved[model->id()] = canonicalXml(model->saveConnections());
    }
  }
  return saved;
}

void CatalogueTest::expectRoundTrip() {
  // Both snapshots are taken as text before clean(), since the models cannot be asked afterwards.
  const std::map<unsigned int, std::string> attributes = savedAttributes();
  const std::map<unsigned int, std::string> connections = savedConnections();
  std::vector<std::string> attributeEntries;
  std::vector<std::string> connectionEntries;
  // Registration order within each class is file order, so the files list the models class by class.
  for (const std::string& className : classesInLoadingOrder()) {
    for (const KXModel* model : controller().modelsOfClass(className)) {
      attributeEntries.push_back(attributes.at(model->id()));
      connectionEntries.push_back(connections.at(model->id()));
    }
  }
  controller().clean();
  load(attributeEntries, connectionEntries);
  EXPECT_EQ(savedAttributes(), attributes);
  EXPECT_EQ(savedConnections(), connections);
}

void CatalogueEngineTest::SetUp() {
  CatalogueTest::SetUp();
  CCDirector::sharedDirector()->setOpenGLView(CCEGLView::createHeadless(CCSize(1136.0f, 640.0f)));
}

void CatalogueEngineTest::TearDown() {
  // The models go first, while the engine is still up, then the director, the caches and the
  // shared view. The pools are finalised last, after the steps that may still release objects into
  // them.
  CatalogueTest::TearDown();
  CCDirector::sharedDirector()->reset();
  CCSpriteFrameCache::purgeSharedSpriteFrameCache();
  CCTextureCache::purgeSharedTextureCache();
  CCEGLView::purgeSharedOpenGLView();
  CCFileUtils::sharedFileUtils()->setResourceRoot("");
  CCPoolManager::sharedPoolManager()->finalize();
}

std::string withKeys(std::string text, Keys more) {
  // Cuts off the closing tag so that more keys can follow inside the dictionary. The text must end
  // in </dict>, which is not checked. A key that is already present is appended again, not
  // replaced.
  text.resize(text.size() - std::string("</dict>").size());
  for (const auto& [key, held] : more) text += "<key>" + key + "</key>" + held;
  return text + "</dict>";
}

std::string entry(const std::string& className, unsigned int id, Keys more) {
  // The class name and id are plain strings directly in the dictionary, while attributes passed in
  // more usually hold a dictionary of their own, such as value("5").
  return withKeys(model_testing::dict(
                      {{"className", model_testing::str(className)}, {"id", model_testing::str(std::to_string(id))}}),
                  more);
}

std::string links(unsigned int id, Keys more) {
  return withKeys(model_testing::dict({{"id", model_testing::str(std::to_string(id))}}), more);
}

std::string link(unsigned int id) { return model_testing::dict({{"value", model_testing::str(std::to_string(id))}}); }

std::string value(const std::string& text) { return model_testing::dict({{"value", model_testing::str(text)}}); }

std::string selected(const std::string& key) {
  return model_testing::dict({{"selectedStringValue", model_testing::str(key)}});
}

}  // namespace catalogue_testing
