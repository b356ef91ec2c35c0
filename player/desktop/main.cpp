// The player: run it in a game folder (one that holds data/), or keep data/ beside the executable.

#include <cstdio>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCFileUtils.h"

namespace {

const char* const kGeneralSettingsFile = "data/KXModelGeneralSettings.0.attributes.xml";

}  // namespace

int main() {
  cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
  if (!files->isFileExist(kGeneralSettingsFile)) {
    std::fprintf(stderr,
                 "player: no game here: %s is missing (looked in the working directory and beside the "
                 "executable)\n",
                 kGeneralSettingsFile);
    return 1;
  }
  if (cc::CCDictionary::createWithContentsOfFile(files->fullPathForFilename(kGeneralSettingsFile).c_str()) ==
      nullptr) {
    std::fprintf(stderr, "player: cannot read the game's general settings: %s\n", kGeneralSettingsFile);
    return 1;
  }
  cc::CCPoolManager::sharedPoolManager()->finalize();
  return 0;
}
