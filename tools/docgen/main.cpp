// docgen GAME_FOLDER [--out FOLDER]
// Writes the game document of the example game in GAME_FOLDER (examples/lantern-run): the model files
// of GAME_FOLDER/data/ ("<class>.0.attributes.xml" and "<class>.0.connections.xml" for every class
// the game uses), made through the model classes themselves and written by their own writers in the
// form the player's loader reads. The asset models take their ids and numbers from what the asset
// tools wrote (source/ids.tsv, generated/frames/, generated/assets.tsv, the fonts and pictures under
// data/). --out writes the model files to another folder instead. Model files of an earlier run in
// the output folder are removed first; nothing else there is touched. The same inputs always give the
// same bytes. Errors name the file and the reason; the exit status is then 1 (2 for usage).

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "tools/docgen/DocumentBuilder.h"
#include "tools/docgen/Fail.h"
#include "tools/docgen/GameAssets.h"
#include "tools/docgen/LanternRun.h"
#include "tools/docgen/PlistWriter.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: docgen GAME_FOLDER [--out FOLDER]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (game.empty() && !argument.empty() && argument[0] != '-') {
      game = argument;
    } else {
      return usage();
    }
  }
  if (game.empty()) return usage();
  if (out.empty()) out = game + "/data";

  // The models say what they refuse; while the document is made that is a fault of the tool.
  setDebugOutputSink([](const char* line) { docgen::fail("a model refused a value: %s", line); });

  KXModelController controller;
  // As while loading: the option lists that follow the whole document are not rebuilt model by model.
  controller.setAutoRefresh(false, false);
  docgen::DocumentBuilder builder(controller);
  const docgen::GameAssets assets(builder, game);
  docgen::LanternRun(builder, assets).build();

  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) docgen::fail("cannot make %s: %s", out.c_str(), error.message().c_str());
  docgen::removeModelFiles(out);
  const std::vector<std::string> files = docgen::writeDocument(controller, out, builder.listedAs());
  std::printf("docgen: %u models in %zu files in %s\n", controller.modelCount(), files.size(), out.c_str());

  // Cleaning logs a line of its own.
  setDebugOutputSink([](const char*) {});
  return 0;
}
