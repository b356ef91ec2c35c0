#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cc {
class CCDictionary;
class CCObject;
}  // namespace cc

class KXModel;
class KXModelController;

namespace docgen {

// XML property-list text of engine values: a dictionary keeps its keys in its own (insertion) order,
// strings are escaped, arrays and dictionaries without elements are written empty. The same values
// always give the same bytes.
std::string plistValue(const cc::CCObject* value, int depth);

// Models written under another class name than their own, with that name.
using ListedAs = std::vector<std::pair<const KXModel*, std::string>>;

// A model file: a root dictionary whose "ROOT" array holds the entries in order.
std::string modelFile(const std::vector<const cc::CCDictionary*>& entries);

// Writes the registered models as the loader reads them: for the general settings first and then for
// every class in the loader's order, "<class>.0.attributes.xml" and "<class>.0.connections.xml" in
// folder, each listing the class's models in registration order through their own writers. Classes
// without models get no files. A model of listedAs is written (in the list's order) into the files
// of the class paired with it, under that class name, instead of its own (a factory whose models take another class's
// name is then still the one that reads them). Answers the names written; fails the program on a write error.
std::vector<std::string> writeDocument(const KXModelController& controller, const std::string& folder,
                                       const ListedAs& listedAs = {});

// Removes the model files of an earlier run from folder ("<class>.<n>.attributes.xml",
// "<class>.<n>.connections.xml" and "<class>.<n>.xml"), leaving every other file alone.
void removeModelFiles(const std::string& folder);

}  // namespace docgen
