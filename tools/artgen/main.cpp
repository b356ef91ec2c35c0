// artgen OUTPUT_FOLDER [--sheet FILE]
// Draws every picture of the example game by code and writes NAME.png for each into OUTPUT_FOLDER,
// the window icon as icon.ico (BMP entries of 48, 32 and 16 pixels), the loading screen's cover as
// Default.png (1280 x 720), and art.tsv: one line per picture with its name, width and height (the
// icon and the cover are not pictures of the set). --sheet also writes all pictures side by side into
// one PNG for looking at. No randomness but fixed-seed generators: the same build always writes the
// same bytes. Errors name the file and the reason; the exit status is then 1 (2 for usage).

#include <cstdio>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ArtSet.h"
#include "tools/artgen/IconFile.h"

int main(int argc, char** argv) {
  std::string folder, sheet;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
      folder = arg;
    } else {
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER [--sheet FILE]\n");
    return 2;
  }

  tools::ArtSet set;
  tools::art::drawCharacters(set);
  tools::art::drawCreatures(set);
  tools::art::drawPickups(set);
  tools::art::drawWorld(set);
  tools::art::drawBackgrounds(set);
  tools::art::drawInterface(set);
  tools::art::drawEffects(set);

  const tools::Image cover = tools::art::drawLoadingCover(set);
  if (cover.empty()) {
    std::fprintf(stderr, "artgen: the loading cover's scenery or title was not drawn\n");
    return 1;
  }

  std::string error;
  std::string listing = "name\twidth\theight\n";
  for (const tools::ArtSet::Entry& entry : set.entries()) {
    listing += entry.name + "\t" + std::to_string(entry.image.width()) + "\t" + std::to_string(entry.image.height()) + "\n";
  }
  if (!set.writeAll(folder, &error) || !tools::writeFile(folder + "/art.tsv", listing, &error) ||
      !tools::writeFile(folder + "/icon.ico", tools::IconFile::encode(tools::art::drawIcon()), &error) ||
      !tools::writePng(folder + "/Default.png", cover, &error) ||
      (!sheet.empty() && !tools::writePng(sheet, set.contactSheet(1600), &error))) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
