// loading_screen_benchmark [--models=20000] [--runs=5]
// Loads two game documents through the player's real loading screen (the application's launch, the
// navigator's loading scene, the data loader one step a drawn frame) and times every frame: the example
// game, and a generated document of --models models (benchmarks/support/GeneratedDocument.h). Beside
// each it times loading the same document in one go without any screen, and for the generated one
// pugixml parsing its largest file alone (benchmarks/support/PugixmlFloor.h). Loading runs on a
// headless view, frames paced at 60 a second as the loop paces them: a frame's time is the player's
// work in it (a software rasteriser's buffer swap is not), the total the sum of them and of the
// launch, which builds the loading screen before its first frame and is shown apart. Then, in a window
// when there is a display, it times the example's main menu one frame (update and draw) at a time, in
// the main thread's CPU time (llvmpipe's rasterizer threads are not in it).
//
// Figures are medians of --runs runs, the longest frame also as the worst of all runs. Targets, printed
// with the figures: on the example no loading frame above 16.7 ms; on the generated document the
// longest frame at most 1.5 times the largest file's parse and the whole load at most 1.25 times the
// load in one go; a menu frame at most 2 ms of CPU.

#include <SDL.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmarks/support/GeneratedDocument.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/PugixmlFloor.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/view/CCEGLView.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "player/app/KXPAppDelegate.h"
#include "player/app/KXPAppSeams.h"
#include "player/app/KXPDataLoader.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/screens/KXPScreenHost.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kGeneralSettings = "data/KXModelGeneralSettings.0.attributes.xml";

KXPAppDelegate g_application;

double wallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct LoadFigures {
  double launch = 0.0;        // seconds: the launch, which builds the loading screen before its first frame
  double longestFrame = 0.0;  // seconds, of the frames after the launch
  double total = 0.0;         // seconds: the launch and every loading frame
  int frames = 0;
  const char* longestStage = "";  // what the loader did in the longest frame
};

const char* stageName(KXPDataLoader::Stage stage) {
  switch (stage) {
    case KXPDataLoader::Stage::kDocument:
      return "reading a model file";
    case KXPDataLoader::Stage::kAtlases:
      return "adding an atlas";
    case KXPDataLoader::Stage::kFinish:
      return "building the first scene";
    case KXPDataLoader::Stage::kStalled:
      return "idle";
  }
  return "?";
}

// As the player is before its launch: no scene, no document but the general settings read alone, no
// progress store, a navigator at the start screen with the screens' scene builder, the loader at its
// start, no atlas frames or textures.
void startOver() {
  CCDirector::sharedDirector()->reset();
  KXModelController* controller = KXModelController::sharedInstance();
  controller->clean();
  delete KXPScreenNavigator::sharedInstance();
  new KXPScreenNavigator();  // the shared one from now on
  installScreenHost();
  KXPDataLoader::sharedInstance()->restart();
  KXPSettingsController::purgeSharedInstance();
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeUnusedTextures();
  CCPoolManager::sharedPoolManager()->finalize();
  controller->loadData(kGeneralSettings, 0);
}

bool loaderDone(bool& leftDocument) {
  const KXPDataLoader::Stage stage = KXPDataLoader::sharedInstance()->stage();
  if (stage != KXPDataLoader::Stage::kDocument) leftDocument = true;
  return stage == KXPDataLoader::Stage::kStalled || (leftDocument && stage == KXPDataLoader::Stage::kDocument);
}

// The launch and every frame the loading screen is shown, up to and with the one whose loader step
// shows the first scene (or finds none).
LoadFigures loadThroughTheLoadingScreen() {
  startOver();
  LoadFigures figures;
  double start = wallSeconds();
  if (!g_application.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "loading_screen_benchmark: the launch built no loading screen\n");
    std::exit(1);
  }
  figures.launch = wallSeconds() - start;
  figures.total = figures.launch;
  bool leftDocument = false;
  while (!loaderDone(leftDocument)) {
    const KXPDataLoader::Stage stage = KXPDataLoader::sharedInstance()->stage();
    start = wallSeconds();
    CCDirector::sharedDirector()->stepFrame(kFrameSeconds);
    const double frame = wallSeconds() - start;
    // Paced as the loop paces frames: the atlases' textures decode on their worker meanwhile.
    if (frame < kFrameSeconds) usleep(static_cast<useconds_t>((kFrameSeconds - frame) * 1e6));
    if (frame > figures.longestFrame) {
      figures.longestFrame = frame;
      figures.longestStage = stageName(stage);
    }
    figures.total += frame;
    if (++figures.frames > 1000000) {
      std::fprintf(stderr, "loading_screen_benchmark: the loader never finished\n");
      std::exit(1);
    }
  }
  return figures;
}

// The same document read in one go, as the model load benchmark does it.
double loadInOneGo() {
  startOver();
  KXModelController* controller = KXModelController::sharedInstance();
  controller->clean();
  const double start = wallSeconds();
  controller->setAutoRefresh(false, true);
  while (!controller->loadNext("data")) {
  }
  controller->setAutoRefresh(true, true);
  return wallSeconds() - start;
}

std::string largestFile(const std::string& folder) {
  std::string largest;
  std::uintmax_t size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml" && entry.file_size() > size) {
      size = entry.file_size();
      largest = entry.path().string();
    }
  }
  return largest;
}

struct DocumentFigures {
  std::vector<double> launches, longest, totals, oneGo;
  double worstFrame = 0.0;
  const char* worstStage = "";
  int frames = 0;
};

DocumentFigures measure(const std::string& gameFolder, int runs) {
  CCFileUtils::sharedFileUtils()->setResourceRoot(gameFolder);
  DocumentFigures figures;
  for (int run = 0; run < runs; ++run) {
    const LoadFigures load = loadThroughTheLoadingScreen();
    figures.launches.push_back(load.launch);
    figures.longest.push_back(load.longestFrame);
    figures.totals.push_back(load.total);
    if (load.longestFrame >= figures.worstFrame) {
      figures.worstFrame = load.longestFrame;
      figures.worstStage = load.longestStage;
    }
    figures.frames = load.frames;
    figures.oneGo.push_back(loadInOneGo());
  }
  return figures;
}

double worst(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

void report(const char* name, const DocumentFigures& figures) {
  std::printf(
      "%-10s launch %6.2f ms (worst %6.2f)  %6d frames  longest %6.2f ms (worst %6.2f, %s)  total %7.1f ms"
      "  in one go %7.1f ms  ratio %.2f\n",
      name, median(figures.launches) * 1e3, worst(figures.launches) * 1e3, figures.frames,
      median(figures.longest) * 1e3, figures.worstFrame * 1e3, figures.worstStage, median(figures.totals) * 1e3,
      median(figures.oneGo) * 1e3, median(figures.totals) / std::max(1e-9, median(figures.oneGo)));
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  long models = 20000;
  if (takeFlag(argc, argv, "models", text)) models = std::atol(text.c_str());
  int runs = 5;
  if (takeFlag(argc, argv, "runs", text)) runs = std::max(1, std::atoi(text.c_str()));
  // The smoke test's library flags mean nothing here.
  takeFlag(argc, argv, "benchmark_min_time", text);
  takeFlag(argc, argv, "benchmark_repetitions", text);
  if (models <= 0 || argc > 1) {
    std::fprintf(stderr, "usage: loading_screen_benchmark [--models=20000] [--runs=5]\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // The generated document sits in data/ of a game folder of its own.
  const GeneratedDocument generated = writeGeneratedDocument(models, "loading_screen_benchmark");
  const std::string generatedGame = generated.folder + "-game";
  std::filesystem::create_directories(generatedGame);
  std::filesystem::create_directory_symlink(generated.folder, generatedGame + "/data");
  char storeFolder[] = "/tmp/loading-screen-benchmark-store-XXXXXX";
  if (mkdtemp(storeFolder) == nullptr) return 1;
  CCUserDefault::setStorePath(std::string(storeFolder) + "/UserDefault.xml");

  installAppSeams();
  // As in the player: video and the GL driver stay loaded to the end, so its allocations can be named.
  static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)videoHeld;
  CCDirector::sharedDirector()->setOpenGLView(CCEGLView::createHeadless(CCSize(1136.0f, 640.0f)));
  std::printf("%zu models generated in %zu files\n", generated.entries.size(), generated.files.size());
  setDebugOutputSink([](const char*) {});

  const DocumentFigures example = measure(GP_EXAMPLE_GAME, runs);
  const DocumentFigures large = measure(generatedGame, runs);
  const std::string largest = largestFile(generated.folder);
  std::vector<double> parses;
  for (int run = 0; run < runs * 3; ++run) {
    const double start = wallSeconds();
    if (!parseFileInPlace(largest)) return 1;
    parses.push_back(wallSeconds() - start);
  }

  // The example's main menu, drawn: the load again in the window, then frames of the menu.
  CCDirector::sharedDirector()->reset();
  CCEGLView::purgeSharedOpenGLView();
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  CCDirector::sharedDirector()->setOpenGLView(view);
  CCFileUtils::sharedFileUtils()->setResourceRoot(GP_EXAMPLE_GAME);
  loadThroughTheLoadingScreen();
  CCDirector::sharedDirector()->stepFrame(kFrameSeconds);  // the menu comes in
  const KXPScreen* menu = KXPScreen::runningScreen();
  std::vector<double> menuCpu;
  std::vector<double> menuWall;
  for (int frame = 0; frame < 300; ++frame) {
    const double cpu = threadCpuSeconds();
    const double wall = wallSeconds();
    CCDirector::sharedDirector()->stepFrame(kFrameSeconds);
    menuCpu.push_back(threadCpuSeconds() - cpu);
    menuWall.push_back(wallSeconds() - wall);
  }
  setDebugOutputSink(nullptr);

  std::printf("\n");
  report("example", example);
  report("generated", large);
  std::printf("largest generated file parsed alone by pugixml: %.2f ms (%s, %ju KB)\n", median(parses) * 1e3,
              std::filesystem::path(largest).filename().c_str(),
              static_cast<std::uintmax_t>(std::filesystem::file_size(largest) / 1024));
  std::printf("menu frame (%s, %s): %.3f ms CPU median, %.3f ms CPU worst, %.3f ms wall median\n",
              menu != nullptr ? menu->screenKey().c_str() : "no menu",
              view->isHeadless() ? "headless: not drawn" : "drawn in a window", median(menuCpu) * 1e3,
              *std::max_element(menuCpu.begin(), menuCpu.end()) * 1e3, median(menuWall) * 1e3);
  std::printf("\ntargets:\n");
  std::printf("  example: no loading frame above 16.7 ms: %s\n", verdict(example.worstFrame <= 1.0 / 60.0));
  std::printf("  example: the launch, before the first frame, within 16.7 ms too: %s\n",
              verdict(worst(example.launches) <= 1.0 / 60.0));
  std::printf("  generated: longest frame at most 1.5 x the largest file's parse: %s\n",
              verdict(median(large.longest) <= 1.5 * median(parses)));
  std::printf("  generated: whole load at most 1.25 x the load in one go: %s\n",
              verdict(median(large.totals) <= 1.25 * median(large.oneGo)));
  std::printf("  menu frame at most 2 ms of CPU: %s\n", verdict(median(menuCpu) <= 0.002));

  CCDirector::sharedDirector()->reset();
  KXModelController::sharedInstance()->clean();
  CCEGLView::purgeSharedOpenGLView();
  SimpleAudioEngine::end();
  AudioEngine::end();
  std::filesystem::remove_all(generatedGame);
  std::filesystem::remove_all(generated.folder);
  std::filesystem::remove_all(storeFolder);
  return menu != nullptr ? 0 : 1;
}
