// The player: run it in a game folder (one that holds data/), or keep data/ beside the executable.

#include <cstdio>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCFileUtils.h"
#include "model/core/KXModelController.h"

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
  // The whole document, one file a call, as the loading screen will read it.
  KXModelController* controller = KXModelController::sharedInstance();
  bool complete = false;
  while (!complete) {
    complete = controller->loadNext("data");
    cc::CCPoolManager::sharedPoolManager()->pop();
  }
  std::fprintf(stderr, "player: read the game: %u models, %zu unreadable files\n", controller->modelCount(),
               controller->failedFiles().size());
  controller->clean();
  cc::CCPoolManager::sharedPoolManager()->finalize();
  return 0;
}
