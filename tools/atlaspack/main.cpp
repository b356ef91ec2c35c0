// atlaspack [--padding N] [--size pot|fit|WxH] [--max N] [--rotate] [--no-trim] [--root DIR]
//           [--names MAP] [--table FILE] MANIFEST OUTPUT_BASE
// Packs the pictures a manifest lists into one atlas: OUTPUT_BASE.png, the sprite-frame property list
// OUTPUT_BASE.plist (whose textureFileName is the PNG's own name) and a frame table (default
// OUTPUT_BASE.frames.tsv) with the numbers each sprite model needs: place, size, offset, trimmed
// rectangle and untrimmed size of every frame.
//
// MANIFEST: one picture a line, "NAME PATH" (PATH relative to the manifest's folder, or to --root);
// '#' starts a comment; lines "@padding N", "@size pot|fit|WxH", "@max N", "@rotate on|off" and
// "@trim on|off" set the options, which the command line overrides.
// MAP: lines "NAME FRAME_NAME" giving the frame name written for a picture; pictures it does not
// name keep their manifest name. Every frame is trimmed to its non-transparent pixels unless
// --no-trim; --rotate lets tall frames be stored a quarter turn clockwise. The same input always
// gives the same bytes. Errors name the file and the reason; the exit status is then 1 (2 for usage).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/atlaspack/AtlasPacker.h"

namespace {

struct Entry {
  std::string name;
  std::string path;
  int line;
};

int usage() {
  std::fprintf(stderr,
               "usage: atlaspack [--padding N] [--size pot|fit|WxH] [--max N] [--rotate] [--no-trim] [--root DIR]\n"
               "                 [--names MAP] [--table FILE] MANIFEST OUTPUT_BASE\n");
  return 2;
}

bool parseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || parsed < 0 || parsed > 1 << 20) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool parseSize(const std::string& text, tools::AtlasPacker::Options* options) {
  if (text == "pot") {
    options->sizeMode = tools::AtlasPacker::SizeMode::kPowerOfTwo;
    return true;
  }
  if (text == "fit") {
    options->sizeMode = tools::AtlasPacker::SizeMode::kFitted;
    return true;
  }
  const size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  if (!parseInt(text.substr(0, cross), &options->fixedWidth) || !parseInt(text.substr(cross + 1), &options->fixedHeight)) {
    return false;
  }
  options->sizeMode = tools::AtlasPacker::SizeMode::kFixed;
  return true;
}

bool parseSwitch(const std::string& text, bool* value) {
  if (text == "on") *value = true;
  else if (text == "off") *value = false;
  else return false;
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string baseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits a line into words, dropping a '#' comment.
std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream stream(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

bool readManifest(const std::string& path, std::vector<Entry>* entries, tools::AtlasPacker::Options* options) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "atlaspack: %s: cannot open the manifest\n", path.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    bool good = words.size() == 2;
    if (good && words[0][0] == '@') {
      const std::string& key = words[0];
      if (key == "@padding") good = parseInt(words[1], &options->padding);
      else if (key == "@size") good = parseSize(words[1], options);
      else if (key == "@max") good = parseInt(words[1], &options->maxSize);
      else if (key == "@rotate") good = parseSwitch(words[1], &options->allowRotation);
      else if (key == "@trim") good = parseSwitch(words[1], &options->trim);
      else good = false;
    } else if (good) {
      entries->push_back({words[0], words[1], number});
    }
    if (!good) {
      std::fprintf(stderr, "atlaspack: %s:%d: expected \"NAME PATH\" or a known @option: %s\n", path.c_str(), number,
                   line.c_str());
      return false;
    }
  }
  return true;
}

bool readNames(const std::string& path, std::map<std::string, std::string>* names) {
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "atlaspack: %s: cannot open the name map\n", path.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    if (words.size() != 2) {
      std::fprintf(stderr, "atlaspack: %s:%d: expected \"NAME FRAME_NAME\"\n", path.c_str(), number);
      return false;
    }
    (*names)[words[0]] = words[1];
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Command-line options are collected first and applied over the manifest's.
  std::vector<std::pair<std::string, std::string>> overrides;
  std::string root, namesPath, tablePath;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&](std::string* value) {
      if (i + 1 >= argc) return false;
      *value = argv[++i];
      return true;
    };
    std::string value;
    if (arg == "--padding" || arg == "--size" || arg == "--max") {
      if (!next(&value)) return usage();
      overrides.emplace_back("@" + arg.substr(2), value);
    } else if (arg == "--rotate") {
      overrides.emplace_back("@rotate", "on");
    } else if (arg == "--no-trim") {
      overrides.emplace_back("@trim", "off");
    } else if (arg == "--root") {
      if (!next(&root)) return usage();
    } else if (arg == "--names") {
      if (!next(&namesPath)) return usage();
    } else if (arg == "--table") {
      if (!next(&tablePath)) return usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return usage();
  const std::string& manifestPath = positional[0];
  const std::string& outputBase = positional[1];

  tools::AtlasPacker::Options options;
  std::vector<Entry> entries;
  if (!readManifest(manifestPath, &entries, &options)) return 1;
  for (const auto& [key, value] : overrides) {
    bool good = true;
    if (key == "@padding") good = parseInt(value, &options.padding);
    else if (key == "@size") good = parseSize(value, &options);
    else if (key == "@max") good = parseInt(value, &options.maxSize);
    else if (key == "@rotate") options.allowRotation = true;
    else if (key == "@trim") options.trim = false;
    if (!good) {
      std::fprintf(stderr, "atlaspack: bad value for --%s: %s\n", key.c_str() + 1, value.c_str());
      return usage();
    }
  }
  std::map<std::string, std::string> names;
  if (!namesPath.empty() && !readNames(namesPath, &names)) return 1;
  if (root.empty()) root = folderOf(manifestPath);

  tools::AtlasPacker packer(options);
  std::string error;
  for (const Entry& entry : entries) {
    tools::Image picture;
    const std::string picturePath = entry.path[0] == '/' ? entry.path : root + "/" + entry.path;
    if (!tools::readPng(picturePath, &picture, &error)) {
      std::fprintf(stderr, "atlaspack: %s:%d: %s\n", manifestPath.c_str(), entry.line, error.c_str());
      return 1;
    }
    const auto renamed = names.find(entry.name);
    const std::string frameName = renamed == names.end() ? entry.name : renamed->second;
    if (!packer.addFrame(frameName, entry.name, std::move(picture), &error)) {
      std::fprintf(stderr, "atlaspack: %s:%d: %s\n", manifestPath.c_str(), entry.line, error.c_str());
      return 1;
    }
  }
  if (!packer.pack(&error)) {
    std::fprintf(stderr, "atlaspack: %s: %s\n", manifestPath.c_str(), error.c_str());
    return 1;
  }

  const std::string textureName = baseNameOf(outputBase) + ".png";
  const std::string plistName = baseNameOf(outputBase) + ".plist";
  if (tablePath.empty()) tablePath = outputBase + ".frames.tsv";
  if (!tools::writePng(outputBase + ".png", packer.texture(), &error) ||
      !tools::writeFile(outputBase + ".plist", packer.propertyList(textureName), &error) ||
      !tools::writeFile(tablePath, packer.frameTable(plistName, textureName), &error)) {
    std::fprintf(stderr, "atlaspack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
