/*
 * Generates a synthetic game document on disk, with about as many models as asked for, and reports
 * its folder, files, size and model ids. The work runs in a forked child: it creates models
 * through the controller's factories, fills them with non-default values, parents and links them,
 * then serializes what their own save methods return as property lists. The child hands its result
 * back as a text manifest in a temporary file, which the parent reads once the child has exited
 * with 0. The models therefore exist only in the child's memory, and the caller's controller is
 * left as it was.
 */
#include "benchmarks/support/GeneratedDocument.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"

namespace {

// Upper bound for one file. A class with 2,500 models gets files numbered 0, 1 and 2, holding
// 1,000, 1,000 and 500 entries, once for attributes and once for connections.
constexpr unsigned int kEntriesPerFile = 1000;

// Models the whole game shares, however many screens it has.
const std::map<std::string, unsigned int> kRoster = {
    {"KXModelGeneralSettings", 1}, {"KXModelAssetCharacter", 12}, {"KXModelAssetPowerup", 8},
    {"KXModelFont", 3},            {"KXModelAtlas", 4},           {"KXModelSound", 10},
    {"KXNodeUIStart", 1},
};

// Models per screen, for the classes a screen has more than one of; every other class has one.
const std::map<std::string, unsigned int> kPerScreen = {
    {"KXModelSprite", 20},
    {"KXModelSpriteContainer", 13},
    {"KXModelObjectInstance", 14},
    {"KXModelObjectImage", 9},
    {"KXModelObjectLabel", 5},
    {"KXModelAnimation", 5},
    {"KXModelObjectAssetUnit", 4},
    {"KXModelObjectAssetPowerup", 4},
    {"KXModelAssetObstacle", 3},
    {"KXModelObjectButton", 3},
    {"KXModelObjectButtonCharacterUnlock", 2},
    {"KXModelObjectButtonControl", 2},
    {"KXModelObjectButtonFacebook", 2},
    {"KXModelObjectButtonPowerup", 2},
    {"KXModelObjectButtonPurchase", 2},
    {"KXModelObjectButtonSoundControl", 2},
    {"KXModelObjectButtonSwitch", 2},
    {"KXModelObjectButtonUrl", 2},
    {"KXModelObjectLockButton", 2},
};

// Quotes need no escaping, because the text only goes between tags and not into an XML attribute.
void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
}

// Recurses through strings, arrays and dictionaries; a value of another type adds nothing to the
// output. The caller must already have written the indentation of the opening tag, since only the
// lines after it are indented here. At depth 2 the keys get six spaces and the closing tag four.
void appendValue(std::string& out, const cc::CCObject* value, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  if (const auto* text = dynamic_cast<const cc::CCString*>(value)) {
    out += "<string>";
    appendEscaped(out, text->m_sString);
    out += "</string>\n";
  } else if (const auto* items = dynamic_cast<const cc::CCArray*>(value)) {
    out += "<array>\n";
    for (const cc::CCObject* item : *items) {
      out += indent + "  ";
      appendValue(out, item, depth + 1);
    }
    out += indent + "</array>\n";
  } else if (const auto* entries = dynamic_cast<const cc::CCDictionary*>(value)) {
    out += "<dict>\n";
    for (const cc::CCDictionary::Entry& entry : entries->entries()) {
      out += indent + "  <key>";
      appendEscaped(out, entry.key);
      out += "</key>";
      appendValue(out, entry.value, depth + 1);
    }
    out += indent + "</dict>\n";
  }
}

// Every attribute away from its default, as a worked document has them. An enumeration keeps the
// choice its class gave it: it holds no list of its choices to pick another from, and a key that is
// none of them is a fault the loader reports.
void fillWithValues(KXModel* model, unsigned int seed) {
  for (int i = 1; i < model->attributeCount(); ++i) {
    KXPAttribute* attribute = model->attributeAt(i);
    // Yields multiples of 1/8 from 0.5 to 125.375, which a float holds exactly and which are never
    // zero. Seed 3 with i = 2 gives 21 + 26 = 47, then 47 / 8 + 0.5 = 6.375.
    const float number = static_cast<float>((seed * 7 + static_cast<unsigned int>(i) * 13) % 1000) / 8.0f + 0.5f;
    if (auto* value = dynamic_cast<KXPAttributeFloat*>(attribute)) {
      value->setValue(number);
      // Float attributes at indexes 4, 8, 12 and so on are also animated, from the number to its
      // double and back.
      if (i % 4 == 0) {
        value->addKeyframe(number, 0.0f, 0);
        value->addKeyframe(number * 2.0f, 0.5f, 0);
        value->addKeyframe(number, 1.0f, 0);
      }
    } else if (auto* point = dynamic_cast<KXPAttributePoint*>(attribute)) {
      point->setValue(cc::CCPoint(number, -number));
      point->setVariableValue(cc::CCPoint(1.0f, 2.0f));
    } else if (auto* flag = dynamic_cast<KXPAttributeBoolean*>(attribute)) {
      // Flipping differs from the default only on a freshly created model; a second call would
      // turn the flag back.
      flag->setValue(!flag->value());
    } else if (auto* text = dynamic_cast<KXPAttributeString*>(attribute)) {
      text->setValue("Text " + std::to_string(seed));  // names and labels are short
    } else if (auto* key = dynamic_cast<KXPAttributeKey*>(attribute)) {
      key->setValue(65 + i);
    } else if (auto* color = dynamic_cast<KXPAttributeColor*>(attribute)) {
      color->setValue(0.25f, 0.5f, 0.75f, 1.0f);
    }
  }
  // Runs after the loop so that it replaces any "Text" value the loop gave the name. The seed is
  // the model's creation index, so no two models share a name.
  model->nameAttribute()->setValue("Model " + std::to_string(seed));
}

// The enumerations whose choices are other models' ids take one of them.
void chooseAsset(KXModel* model, const char* attributeName, const std::vector<KXModel*>& assets, unsigned int seed) {
  // A missing attribute, or one that is not an enumeration, gives null and is skipped. The check
  // for empty assets also prevents a remainder by zero. With 12 assets, seed 30 picks index 6.
  auto* choice = dynamic_cast<KXPAttributeEnum*>(model->attributeNamed(attributeName));
  if (choice != nullptr && !assets.empty()) choice->setValue(std::to_string(assets[seed % assets.size()]->id()));
}

// Entries must arrive already indented and ending in a newline, as they are joined unchanged
// between the header and the footer.
void writeFile(GeneratedDocument& document, const std::string& name, const std::vector<std::string>& entries) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>ROOT</key>\n  <array>\n";
  for (const std::string& entry : entries) out += entry;
  out += "  </array>\n</dict>\n</plist>\n";
  const std::string path = document.folder + "/" + name;
  std::ofstream(path, std::ios::binary) << out;
  document.files.push_back(path);
  document.bytes += out.size();
}

// Roster classes count 0 here because they are made once for the whole document. A newly
// registered class that neither table lists gets one model per screen.
unsigned int perScreen(const std::string& className) {
  if (kRoster.count(className) != 0) return 0;
  const auto found = kPerScreen.find(className);
  return found != kPerScreen.end() ? found->second : 1;
}

// Models are built through the live factory table and saved by their own writers, so the document
// follows the classes as they are added.
GeneratedDocument writeDocument(long modelCount) {
  GeneratedDocument result;
  char pattern[] = "/tmp/generated-document-XXXXXX";
  result.folder = ::mkdtemp(pattern);
  KXModelController* controller = KXModelController::sharedInstance();
  const std::vector<std::string> classes = controller->factoryNames();
  unsigned int rosterSize = 0;
  unsigned int screenSize = 0;
  for (const std::string& className : classes) {
    const auto roster = kRoster.find(className);
    if (roster != kRoster.end()) rosterSize += roster->second;
    screenSize += perScreen(className);
  }
  // Rounds down to whole screens, so the total can differ from the request. With a roster of 39
  // and 160 models per screen, 1,000 gives 961 / 160 = 6 screens and 999 models. The casts keep
  // the difference signed, so a request smaller than the roster still gets one screen. At least
  // one registered class must lie outside the roster, or the divisor is zero.
  const long screens = std::max(1L, (modelCount - static_cast<long>(rosterSize)) / static_cast<long>(screenSize));

  std::vector<KXModel*> made;
  std::map<std::string, std::vector<KXModel*>> byClass;
  auto make = [&](const std::string& className) {
    KXModel* model = controller->createModel(className);
    fillWithValues(model, static_cast<unsigned int>(made.size()));
    made.push_back(model);
    byClass[className].push_back(model);
    return model;
  };
  // The shared models come first so that the character and powerup lists are filled before a
  // screen's buttons choose from them.
  for (const std::string& className : classes) {
    const auto roster = kRoster.find(className);
    for (unsigned int n = 0; roster != kRoster.end() && n < roster->second; ++n) make(className);
  }
  const std::vector<KXModel*> characters = byClass["KXModelAssetCharacter"];
  const std::vector<KXModel*> powerups = byClass["KXModelAssetPowerup"];
  for (long screen = 0; screen < screens; ++screen) {
    std::vector<KXModel*> ofScreen;
    for (const std::string& className : classes) {
      for (unsigned int n = perScreen(className); n > 0; --n) ofScreen.push_back(make(className));
    }
    KXModelScreen* holder = nullptr;
    for (KXModel* model : ofScreen) {
      if (holder == nullptr) holder = dynamic_cast<KXModelScreen*>(model);
      // Nothing is created in this loop, so the seed is the same for the whole screen and grows by
      // the screen size from one screen to the next.
      const unsigned int seed = static_cast<unsigned int>(made.size());
      if (model->className() == "KXModelObjectButtonCharacterUnlock") chooseAsset(model, "Character", characters, seed);
      if (model->className() == "KXModelObjectButtonPowerup" || model->className() == "KXModelObjectButtonPurchase") {
        chooseAsset(model, "Powerup Selection", powerups, seed);
      }
    }
    // Needs its own pass: the holder may come after some of the objects in factory order, and is
    // only known once the loop above has ended.
    for (KXModel* model : ofScreen) {
      auto* object = dynamic_cast<KXModelObject*>(model);
      if (holder != nullptr && object != nullptr) holder->addChild(object);
    }
  }
  // Linkers join two models made before them.
  for (size_t i = 1; i < made.size(); ++i) {
    // A remainder by i is at most i - 1, so both ends were made earlier. Starting at 1 avoids a
    // remainder by zero.
    if (auto* linker = dynamic_cast<KXModelLinker*>(made[i])) {
      linker->setObjectA(made[(i * 31) % i]);
      linker->setObjectB(made[(i * 17 + 5) % i]);
    }
  }

  // Both maps are filled in step, so entry n of a class is the same model in each, and an
  // attributes file and a connections file with the same number cover the same models.
  std::map<std::string, std::vector<std::string>> attributes;
  std::map<std::string, std::vector<std::string>> connections;
  for (KXModel* model : made) {
    result.entries.emplace_back(model->id(), model->className());
    std::string entry = "    ";
    appendValue(entry, model->saveAttributes(), 2);
    attributes[model->className()].push_back(entry);
    entry = "    ";
    appendValue(entry, model->saveConnections(), 2);
    connections[model->className()].push_back(entry);
    // Must follow both appendValue calls, which copy the saved trees into text. Draining once per
    // model keeps those temporary trees from piling up over a large document.
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }
  for (const std::string& className : classes) {
    const std::vector<std::string>& attributeEntries = attributes[className];
    const std::vector<std::string>& connectionEntries = connections[className];
    for (size_t first = 0, number = 0; first < attributeEntries.size(); first += kEntriesPerFile, ++number) {
      const size_t last = std::min(first + kEntriesPerFile, attributeEntries.size());
      const std::string stem = className + "." + std::to_string(number);
      writeFile(result, stem + ".attributes.xml",
                std::vector<std::string>(attributeEntries.begin() + static_cast<std::ptrdiff_t>(first),
                                         attributeEntries.begin() + static_cast<std::ptrdiff_t>(last)));
      writeFile(result, stem + ".connections.xml",
                std::vector<std::string>(connectionEntries.begin() + static_cast<std::ptrdiff_t>(first),
                                         connectionEntries.begin() + static_cast<std::ptrdiff_t>(last)));
    }
  }
  controller->clean();
  return result;
}

}  // namespace

// Returns only with a document that has files; any failure ends the process with status 1. The
// program name serves just as the prefix of the error message. The generated files stay on disk
// for the caller to remove.
GeneratedDocument writeGeneratedDocument(long modelCount, const char* program) {
  char pattern[] = "/tmp/generated-document-manifest-XXXXXX";
  const int fd = ::mkstemp(pattern);
  if (fd >= 0) ::close(fd);
  const std::string manifest = pattern;
  // Output still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const GeneratedDocument written = writeDocument(modelCount);
    std::ofstream out(manifest);
    // Manifest layout: folder, byte count and file count on a line each, then one path per line,
    // then one "id class" pair per line. The reader below depends on this order.
    out << written.folder << '\n' << written.bytes << '\n' << written.files.size() << '\n';
    for (const std::string& file : written.files) out << file << '\n';
    for (const auto& [id, className] : written.entries) out << id << ' ' << className << '\n';
    // Closing flushes the stream, so a failed write shows in the state that picks the exit code.
    // _exit then skips the exit handlers and stdio buffers inherited from the parent.
    out.close();
    ::_exit(out ? 0 : 1);
  }
  // On Linux a raw status of 1 does not read as a normal exit, so it counts as failure if waitpid
  // never fills it in.
  int status = 1;
  if (child > 0) ::waitpid(child, &status, 0);
  GeneratedDocument result;
  std::ifstream in(manifest);
  size_t files = 0;
  if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::getline(in, result.folder) &&
      in >> result.bytes >> files) {
    // Extraction stops before the newline after the file count; left there, it would be read as an
    // empty first path.
    in.ignore();
    // The count is tested before getline, so the first id line is not consumed as a path.
    for (std::string file; result.files.size() < files && std::getline(in, file);) result.files.push_back(file);
    unsigned int id = 0;
    for (std::string className; in >> id >> className;) result.entries.emplace_back(id, className);
  }
  std::remove(manifest.c_str());
  // A failed fork, a failed child and an unreadable manifest all leave the list empty, so this one
  // test covers them.
  if (result.files.empty()) {
    std::fprintf(stderr, "%s: the document of %ld models could not be written\n", program, modelCount);
    std::exit(1);
  }
  return result;
}

