#include "player/desktop/KXPDesktopPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/view/CCEGLView.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "platform/SteamApi.h"
#include "player/app/KXPAppDelegate.h"
#include "player/app/KXPAppSeams.h"
#include "player/desktop/CaptureObject.h"
#include "player/desktop/KXPWindowModes.h"
#include "runtime/flow/KXPInputController.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

const char* const kGeneralSettingsFile = "data/KXModelGeneralSettings.0.attributes.xml";
const char* const kIconFile = "icon.ico";

// The general settings alone, before anything else exists; false, with the reason on standard
// error, when there are none to run a game with.
bool loadGeneralSettings(KXModelController* controller) {
  const int result = controller->loadData(kGeneralSettingsFile, 0);
  if (result == 1) {
    std::fprintf(stderr,
                 "player: no game here: %s is missing (looked in the working directory and beside the "
                 "executable)\n",
                 kGeneralSettingsFile);
    return false;
  }
  if (result != 0 || controller->firstModelOfClass(KXModelGeneralSettings::kClassName) == nullptr ||
      KXModelGeneralSettings::current() == nullptr) {
    std::fprintf(stderr, "player: cannot read the game's general settings: %s\n", kGeneralSettingsFile);
    return false;
  }
  return true;
}

void loadWindowIcon(CCEGLView* view) {
  SDL_Window* window = view->getWindow();
  if (window == nullptr) return;
  const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(kIconFile);
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (icon == nullptr) {
    debugLog("[KXPDesktopPlayer] - window icon %s: %s; the window keeps the default icon", kIconFile, IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

void KXPDesktopPlayer::writeSteamLine(std::FILE* out, bool started) {
  std::fputs("Steam Started: %b", out);
  std::fputc(started ? '1' : '0', out);
  // No line end follows: without a flush the text would wait for the process end, or be lost to a kill.
  std::fflush(out);
}

void KXPDesktopPlayer::installInputPath() {
  // The first shared input controller makes the run's one keypad registration, through which the back
  // key (Escape, from the view) reaches the running screen; menus take no controller of their own.
  KXPInputController::sharedInstance();
  // Keys and pads reach the game through this one path, Escape's back included.
  CaptureObject::install();
}

int KXPDesktopPlayer::run(KXPAppDelegate& application, const Options& options) {
  installAppSeams();
  KXModelController* controller = KXModelController::sharedInstance();
  controller->clean();
  if (!loadGeneralSettings(controller)) return 1;
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();

  // Saved progress lives under the game's own name.
  CCUserDefault::setStorePath(CCUserDefault::storePathForApplication(settings->applicationName()));
  KXPSettingsController* store = KXPSettingsController::sharedInstance();
  store->load();

  // Video and its GL driver stay loaded until the process ends: the driver keeps allocations of its
  // own until it is unloaded, and the leak checker can only name them while it is loaded.
  static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)videoHeld;
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  view->setViewName(settings->applicationName().c_str());
  KXPWindowModes::setFullscreen(store->isFullscreen(), true);

  writeSteamLine(stdout, SteamAPI_Init());

  KXPWindowModes::install();
  loadWindowIcon(view);
  installInputPath();

  if (options.beforeLoop) options.beforeLoop();
  const int result = application.run();

  if (KXPSettingsController* current = KXPSettingsController::existingInstance()) {
    if (current->isLoaded()) current->save();
  }
  // Held keys keep their screens: they go before the scenes do.
  CaptureObject::uninstall();
  application.shutdown();
  controller->clean();
  CCEGLView::purgeSharedOpenGLView();
  SimpleAudioEngine::end();
  AudioEngine::end();
  return result;
}
