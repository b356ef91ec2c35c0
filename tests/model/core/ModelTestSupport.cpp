#include "tests/model/core/ModelTestSupport.h"

#include <map>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlistReader.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelRefreshers.h"
#include "model/core/KXPAttributeParticlesEmitters.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSprite.h"
#include "platform/KXRandom.h"

using namespace cc;

namespace model_testing {

namespace {

// The counts run on from test to test, so a test has to compare a count with an earlier one.
std::map<std::string, int>& destructions() {
  static std::map<std::string, int> counts;
  return counts;
}

// The copy goes to the controller before it takes over the source's state. If addModel refuses it,
// keepUntilClean puts it in the controller's care, so callers don't release the result.
template <class Fake>
Fake* registeredCopyOf(const KXModel& source) {
  Fake* copy = new Fake();
  KXModelController* controller = KXModelController::sharedInstance();
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->copyFrom(&source);
  return copy;
}

// Works one character at a time on the source text, so the ampersand of an entity just written
// isn't escaped again.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// TearDown removes factories by this list, so it must hold the same names as
// registerFakeFactories.
const char* const kFakeClasses[] = {"KXModelSpriteContainer",
                                    "KXModelSound",
                                    "KXModelAnimation",
                                    "KXModelObjectImage",
                                    "KXModelObjectAssetParticlesEmitter",
                                    "KXModelObjectAssetParticles",
                                    "KXModelObject",
                                    "KXModelComponentMove"};

}  // namespace

int destroyed(const std::string& className) { return destructions()[className]; }

// This body runs before the KXModel part is destroyed, so className() can still be read.
CountedModel::~CountedModel() { ++destructions()[className()]; }

void FakeAnimation::removeAllChildren() {
  for (KXModel* child : m_children) child->remove();
  m_children.clear();
}

KXModel* FakeAnimation::clone() const {
  FakeAnimation* copy = registeredCopyOf<FakeAnimation>(*this);
  copy->m_looped = m_looped;
  copy->m_duration = m_duration;
  return copy;
}

FakeImage::FakeImage() : CountedModel("KXModelObjectImage", "Untitled") {
  m_position = addAttributeOfKind<KXPAttributePoint>("Position");
  m_position->setDefaultValue(CCPoint(5.0f, 5.0f));
  m_image = addAttributeOfKind<KXPAttributeSprite>("Image");
}

KXModel* FakeEmitter::clone() const { return registeredCopyOf<FakeEmitter>(*this); }

FakeParticles::FakeParticles() : CountedModel("KXModelObjectAssetParticles", "Particle") {
  m_emitters = addAttributeOfKind<KXPAttributeParticlesEmitters>("Emitters");
}

KXModel* FakeParticles::clone() const { return registeredCopyOf<FakeParticles>(*this); }

KXModel* FakeComponent::clone() const { return registeredCopyOf<FakeComponent>(*this); }

void registerFakeFactories() {
  KXModelController& controller = *KXModelController::sharedInstance();
  controller.registerFactory("KXModelSpriteContainer", [] { return new FakeSpriteContainer(); });
  controller.registerFactory("KXModelSound", [] { return new FakeSound(); });
  controller.registerFactory("KXModelAnimation", [] { return new FakeAnimation(); });
  controller.registerFactory("KXModelObjectImage", [] { return new FakeImage(); });
  controller.registerFactory("KXModelObjectAssetParticlesEmitter", [] { return new FakeEmitter(); });
  controller.registerFactory("KXModelObjectAssetParticles", [] { return new FakeParticles(); });
  controller.registerFactory("KXModelObject", [] { return new FakeCompound(); });
  controller.registerFactory("KXModelComponentMove", [] { return new FakeComponent(); });
}

void ModelTest::SetUp() {
  // A fixed seed makes a test draw the same numbers on each run.
  kxSrand(1);
  controller().clean();
  // The controller's construction installs the catalogue's hooks: framework tests start without them.
  KXModelRefreshers::clearAll();
  KXPAttributeShape::setShapeFactory(nullptr);
}

void ModelTest::TearDown() {
  KXModelController& shared = controller();
  for (const char* className : kFakeClasses) shared.removeFactory(className);
  shared.registerAllFactories();
  shared.clean();
  KXModelRefreshers::clearAll();
  KXModelGeneralSettings::setGameplaySettingsPurge(nullptr);
  KXModelGeneralSettings::setSelectedCharacterSource(nullptr);
  KXPAttributeShape::setShapeFactory(nullptr);
  // Empties the pool that parse leaves its dictionaries to, so a test can't keep one beyond its
  // end without retaining it.
  CCPoolManager::sharedPoolManager()->finalize();
}

std::string str(const std::string& text) { return "<string>" + escaped(text) + "</string>"; }

// Escapes the keys alone: values have to be markup already, from str, dict or array. Raw text
// would go in unescaped and without its element.
std::string dict(std::initializer_list<std::pair<std::string, std::string>> entries) {
  std::string out = "<dict>";
  for (const auto& [key, value] : entries) out += "<key>" + escaped(key) + "</key>" + value;
  return out + "</dict>";
}

std::string array(const std::vector<std::string>& items) {
  std::string out = "<array>";
  for (const std::string& item : items) out += item;
  return out + "</array>";
}

std::string array(std::initializer_list<std::string> items) { return array(std::vector<std::string>(items)); }

std::string modelFile(const std::vector<std::string>& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + dict({{"ROOT", array(entries)}}) +
         "</plist>\n";
}

std::string modelFile(std::initializer_list<std::string> entries) {
  return modelFile(std::vector<std::string>(entries));
}

CCDictionary* parse(const std::string& dictText) {
  std::string document = "<plist version=\"1.0\">" + dictText + "</plist>";
  CCDictionary* result = CCPlistReader::parseDictionary(&document[0], document.size(), "test");
  // A null result of the reader is passed on to the caller as it is.
  if (result != nullptr) result->autorelease();
  return result;
}

// Recurses through dictionaries and arrays. A null pointer fails the three casts, so null and
// values of other types come out as an empty string element.
std::string xmlOf(const CCObject* value) {
  if (const CCString* text = dynamic_cast<const CCString*>(value)) return str(text->m_sString);
  if (const CCArray* items = dynamic_cast<const CCArray*>(value)) {
    std::string out = "<array>";
    for (const CCObject* item : *items) out += xmlOf(item);
    return out + "</array>";
  }
  if (const CCDictionary* entries = dynamic_cast<const CCDictionary*>(value)) {
    std::string out = "<dict>";
    for (const CCDictionary::Entry& entry : entries->entries()) {
      out += "<key>" + escaped(entry.key) + "</key>" + xmlOf(entry.value);
    }
    return out + "</dict>";
  }
  return "<string></string>";
}

}  // namespace model_testing
