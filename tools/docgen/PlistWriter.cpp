/*
 * Turns the registered models into XML property-list files, a pair for each class that has models,
 * and clears away such files from an earlier run. writeDocument() collects the models of a class,
 * asks each for its two dictionaries and passes them through modelFile() and the recursive
 * plistValue() to the disk. removeModelFiles() has to run before it, because it would delete the
 * new files just as well. Errors end in fail() rather than in a result the caller must check.
 */
#include "tools/docgen/PlistWriter.h"

#include <filesystem>
#include <regex>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "tools/common/Image.h"
#include "tools/docgen/Fail.h"

namespace fs = std::filesystem;

namespace docgen {

namespace {

// Pulled to the front of the class order, wherever the controller lists it.
const char* const kFirstClass = "KXModelGeneralSettings";

// Quotes stay as they are because the text goes between tags, not into an XML attribute. An
// ampersand is escaped even where it already begins an entity, so a reader gets back exactly the
// original text. Bytes of multi-byte UTF-8 characters match none of the cases and pass through.
std::string escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Two spaces a level, so depth 2 gives four. The depth must not be negative, as the cast would
// turn it into a huge length.
std::string indent(int depth) { return std::string(static_cast<size_t>(depth) * 2, ' '); }

std::vector<std::string> classesInLoadingOrder(const KXModelController& controller) {
  std::vector<std::string> classes{kFirstClass};
  for (const std::string& className : controller.factoryNames()) {
    // Skipped here because it already heads the list; otherwise its files would be written and
    // reported twice.
    if (className != kFirstClass) classes.push_back(className);
  }
  return classes;
}

void writeText(const std::string& path, const std::string& text) {
  std::string error;
  // The message goes in as an argument, not as the format, so a percent sign in a path does no
  // harm.
  if (!tools::writeFile(path, text, &error)) fail("%s", error.c_str());
}

}  // namespace

// The depth is that of the line the value starts on. The caller has already indented that line, so
// the opening tag gets no spaces here, while the children go one level deeper and the closing tag
// returns to depth: at depth 2, children get six spaces and the closing tag four.
std::string plistValue(const cc::CCObject* value, int depth) {
  if (const auto* text = dynamic_cast<const cc::CCString*>(value)) {
    return "<string>" + escaped(text->m_sString) + "</string>";
  }
  if (const auto* items = dynamic_cast<const cc::CCArray*>(value)) {
    if (items->count() == 0) return "<array/>";
    std::string out = "<array>\n";
    for (const cc::CCObject* item : *items) out += indent(depth + 1) + plistValue(item, depth + 1) + "\n";
    return out + indent(depth) + "</array>";
  }
  if (const auto* entries = dynamic_cast<const cc::CCDictionary*>(value)) {
    if (entries->count() == 0) return "<dict/>";
    std::string out = "<dict>\n";
    for (const cc::CCDictionary::Entry& entry : entries->entries()) {
      out += indent(depth + 1) + "<key>" + escaped(entry.key) + "</key>\n";
      out += indent(depth + 1) + plistValue(entry.value, depth + 1) + "\n";
    }
    return out + indent(depth) + "</dict>";
  }
  // A null value ends here too, since each of the casts above yields null for it.
  fail("a model wrote a value that is no string, array or dictionary");
}

// The array under ROOT stands at depth 1, hence its two spaces, and the entries at depth 2.
std::string modelFile(const std::vector<const cc::CCDictionary*>& entries) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>ROOT</key>\n";
  if (entries.empty()) return out + "  <array/>\n</dict>\n</plist>\n";
  out += "  <array>\n";
  for (const cc::CCDictionary* entry : entries) out += indent(2) + plistValue(entry, 2) + "\n";
  return out + "  </array>\n</dict>\n</plist>\n";
}

std::vector<std::string> writeDocument(const KXModelController& controller, const std::string& folder,
                                       const ListedAs& listedAs) {
  // Models are compared by address, so the pairs must point at the very objects the controller
  // holds.
  const auto isListed = [&listedAs](const KXModel* model) {
    for (const auto& [listed, className] : listedAs) {
      if (listed == model) return true;
    }
    return false;
  };
  std::vector<std::string> written;
  for (const std::string& className : classesInLoadingOrder(controller)) {
    std::vector<const KXModel*> models;
    for (const KXModel* model : controller.modelsOfClass(className)) {
      if (!isListed(model)) models.push_back(model);
    }
    // Models listed under this class follow its own. Their class name must be one this loop
    // visits: they are left out of their own class above, so otherwise they would appear in no
    // file.
    for (const auto& [model, listed] : listedAs) {
      if (listed == className) models.push_back(model);
    }
    if (models.empty()) continue;
    std::vector<const cc::CCDictionary*> attributes;
    std::vector<const cc::CCDictionary*> connections;
    for (const KXModel* model : models) {
      cc::CCDictionary* entryAttributes = model->saveAttributes();
      cc::CCDictionary* entryConnections = model->saveConnections();
      // The dictionaries carry the model's own class name, which has to agree with the file they
      // go into. In the connections it is replaced only where the writer put one, so no key is
      // added.
      if (isListed(model)) {
        entryAttributes->setObject(cc::CCString::create(className), "className");
        if (entryConnections->objectForKey("className") != nullptr) {
          entryConnections->setObject(cc::CCString::create(className), "className");
        }
      }
      attributes.push_back(entryAttributes);
      connections.push_back(entryConnections);
    }
    // The two vectors hold bare pointers to autoreleased dictionaries, so both files must be
    // written before the pool is emptied below.
    const std::string stem = className + ".0";
    writeText(folder + "/" + stem + ".attributes.xml", modelFile(attributes));
    writeText(folder + "/" + stem + ".connections.xml", modelFile(connections));
    written.push_back(stem + ".attributes.xml");
    written.push_back(stem + ".connections.xml");
    // The entries are autoreleased: let each class's go before the next is written.
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }
  return written;
}

void removeModelFiles(const std::string& folder) {
  // The whole name must match and the number is required: KXModelFont.0.attributes.xml and
  // KXModelFont.3.xml are taken, KXModelFont.xml is not.
  static const std::regex modelFileName("KX[A-Za-z]+\\.[0-9]+\\.(attributes\\.|connections\\.)?xml");
  std::error_code error;
  // A folder that does not exist has nothing to remove, which is no error.
  if (!fs::is_directory(folder, error)) return;
  // Paths are gathered first and removed afterwards, so the folder does not change under the
  // iterator.
  std::vector<fs::path> stale;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), modelFileName)) {
      stale.push_back(entry.path());
    }
  }
  for (const fs::path& path : stale) {
    if (!fs::remove(path, error)) fail("cannot remove %s: %s", path.c_str(), error.message().c_str());
  }
}

}  // namespace docgen
