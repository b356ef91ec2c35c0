// fontmake --font TTF --size PX [--outline PX] [--spacing PX] [--width PX] [--chars LIST] OUTPUT_BASE
// Renders a TrueType font into a bitmap font: OUTPUT_BASE.png, one page of white glyphs with alpha
// (with a black border of --outline pixels when given), and OUTPUT_BASE.fnt in the text BMFont format
// (info, common, page, chars, char and kerning lines) naming the page by its file name alone.
// LIST: code points and ranges, e.g. "32-126,169"; printable ASCII by default. --width sets the page
// width (512 by default); its height is the smallest power of two that holds the glyphs. The same
// input always gives the same bytes. Errors name the file and the reason; the exit status is then 1
// (2 for usage).

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/fontmake/BitmapFontMaker.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: fontmake --font TTF --size PX [--outline PX] [--spacing PX] [--width PX] [--chars LIST] "
               "OUTPUT_BASE\n");
  return 2;
}

bool parseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || parsed < 0 || parsed > 1 << 16) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool parseChars(const std::string& text, std::vector<unsigned>* codepoints) {
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) {
    const size_t dash = part.find('-');
    int first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!parseInt(part, &first)) return false;
      last = first;
    } else if (!parseInt(part.substr(0, dash), &first) || !parseInt(part.substr(dash + 1), &last) || last < first) {
      return false;
    }
    if (first < 32) return false;
    for (int c = first; c <= last; ++c) codepoints->push_back(static_cast<unsigned>(c));
  }
  return !codepoints->empty();
}

}  // namespace

int main(int argc, char** argv) {
  tools::BitmapFontMaker::Options options;
  options.pixelSize = 0;
  std::string outputBase;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--font" && hasValue) {
      options.fontPath = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (!parseInt(argv[++i], &options.pixelSize)) return usage();
    } else if (arg == "--outline" && hasValue) {
      if (!parseInt(argv[++i], &options.outline)) return usage();
    } else if (arg == "--spacing" && hasValue) {
      if (!parseInt(argv[++i], &options.spacing)) return usage();
    } else if (arg == "--width" && hasValue) {
      if (!parseInt(argv[++i], &options.pageWidth)) return usage();
    } else if (arg == "--chars" && hasValue) {
      if (!parseChars(argv[++i], &options.codepoints)) return usage();
    } else if (!arg.empty() && arg[0] != '-' && outputBase.empty()) {
      outputBase = arg;
    } else {
      return usage();
    }
  }
  if (options.fontPath.empty() || options.pixelSize == 0 || outputBase.empty()) return usage();

  tools::BitmapFontMaker maker(options);
  std::string error;
  if (!maker.make(&error)) {
    std::fprintf(stderr, "fontmake: %s\n", error.c_str());
    return 1;
  }
  const size_t slash = outputBase.rfind('/');
  const std::string pageName = (slash == std::string::npos ? outputBase : outputBase.substr(slash + 1)) + ".png";
  if (!tools::writePng(outputBase + ".png", maker.page(), &error) ||
      !tools::writeFile(outputBase + ".fnt", maker.fntText(pageName), &error)) {
    std::fprintf(stderr, "fontmake: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
