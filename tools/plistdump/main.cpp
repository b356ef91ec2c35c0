// plistdump FILE...
// Reads each XML property list with the engine's reader and prints it as an indented tree, one key or
// element a line; a file the reader refuses prints the reader's log line and makes the exit status 1.

#include <cstdio>
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"

namespace {

// Declared ahead because printDictionary and print call each other for nested values.
void print(const cc::CCObject* value, int depth);

void indent(int depth) {
  for (int i = 0; i < depth; ++i) std::fputs("  ", stdout);
}

// A string stays on its key's line; any other value starts a new line and is printed one level
// deeper. A key a holding a dictionary with b set to 1 gives a: and below it, two spaces in, b:
// "1".
void printDictionary(const cc::CCDictionary* dictionary, int depth) {
  for (const cc::CCDictionary::Entry& entry : dictionary->entries()) {
    indent(depth);
    std::printf("%s:", entry.key.c_str());
    if (const cc::CCString* text = dynamic_cast<const cc::CCString*>(entry.value)) {
      std::printf(" \"%s\"\n", text->getCString());
    } else {
      std::fputc('\n', stdout);
      print(entry.value, depth + 1);
    }
  }
}

// The casts pick the layout by the value's type. A null pointer or an object of another type fails
// them all and prints nothing, which leaves the key or index alone on its line.
void print(const cc::CCObject* value, int depth) {
  if (const cc::CCDictionary* dictionary = dynamic_cast<const cc::CCDictionary*>(value)) {
    printDictionary(dictionary, depth);
  } else if (const cc::CCArray* array = dynamic_cast<const cc::CCArray*>(value)) {
    unsigned int index = 0;
    for (const cc::CCObject* element : *array) {
      indent(depth);
      std::printf("[%u]", index++);
      if (const cc::CCString* text = dynamic_cast<const cc::CCString*>(element)) {
        std::printf(" \"%s\"\n", text->getCString());
      } else {
        std::fputc('\n', stdout);
        print(element, depth + 1);
      }
    }
  } else if (const cc::CCString* text = dynamic_cast<const cc::CCString*>(value)) {
    indent(depth);
    std::printf("\"%s\"\n", text->getCString());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plistdump FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    cc::CCDictionary* root = cc::CCDictionary::createWithContentsOfFile(argv[i]);
    // A refused file does not stop the run: the remaining ones are still printed, and status stays
    // 1.
    if (root == nullptr) {
      status = 1;
      continue;
    }
    if (argc > 2) std::printf("== %s\n", argv[i]);
    print(root, 0);
    // Comes after print because emptying the pool may free the tree; root must not be used past
    // this line.
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }
  return status;
}
