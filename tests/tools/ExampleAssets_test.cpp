// The committed example assets in the forms their readers need: atlas property lists the engine's
// reader accepts with their textures beside them, fonts with every printable character and their
// page, an icon SDL2_image loads and the loading cover.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tools/common/Image.h"

namespace fs = std::filesystem;

namespace {

// The game folder: data/, icon.ico and Default.png.
const std::string kGame = GP_EXAMPLE_GAME;

// Looks directly in the folder and not in its subfolders. The extension includes its dot, the
// order of the result is unspecified, and a missing folder makes the iterator throw.
std::vector<fs::path> filesEndingIn(const std::string& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kGame + "/" + folder)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  return files;
}

// The value of key=... in a .fnt line, quotes removed; empty when absent.
std::string field(const std::string& line, const std::string& key) {
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    // Matching at position 0 with the "=" included keeps similar keys apart: "id" finds id=65 but
    // neither idx=65 nor grid=65.
    if (word.rfind(key + "=", 0) != 0) continue;
    std::string value = word.substr(key.size() + 1);
    // Drops the first and last characters, so file="a.png" gives a.png.
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

}  // namespace

TEST(ExampleAssets, AtlasesReadThroughTheEngineWithTheirTexturesBeside) {
  const auto plists = filesEndingIn("data/atlases", ".plist");
  // With no files the loop below would check nothing and the test would pass.
  ASSERT_FALSE(plists.empty());
  for (const fs::path& plist : plists) {
    SCOPED_TRACE(plist.string());
    cc::CCDictionary* root = cc::CCDictionary::createWithContentsOfFile(plist.c_str());
    ASSERT_NE(root, nullptr);
    auto* frames = dynamic_cast<cc::CCDictionary*>(root->objectForKey("frames"));
    auto* metadata = dynamic_cast<cc::CCDictionary*>(root->objectForKey("metadata"));
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(metadata, nullptr);
    EXPECT_GT(frames->count(), 0u);
    const std::string textureName = metadata->valueForKey("textureFileName")->m_sString;
    // The names must pair up: menu.plist has to name menu.png, which is then read from the same
    // folder.
    EXPECT_EQ(textureName, plist.stem().string() + ".png");
    tools::Image texture;
    std::string error;
    ASSERT_TRUE(tools::readPng((plist.parent_path() / textureName).string(), &texture, &error)) << error;
    const cc::CCPoint size = metadata->valueForKey("size")->pointValue();
    EXPECT_EQ(size.x, texture.width());
    EXPECT_EQ(size.y, texture.height());
    for (const auto& entry : frames->entries()) {
      EXPECT_EQ(entry.key.rfind("KXModelSprite_ID", 0), 0u) << entry.key;
      auto* frame = dynamic_cast<cc::CCDictionary*>(entry.value);
      ASSERT_NE(frame, nullptr);
      const cc::CCRect rect = frame->valueForKey("frame")->rectValue();
      // A frame may touch the texture's far edge but not cross it: x 192 with width 64 just fits a
      // texture 256 wide.
      EXPECT_LE(rect.origin.x + rect.size.width, size.x) << entry.key;
      EXPECT_LE(rect.origin.y + rect.size.height, size.y) << entry.key;
    }
  }
  // Drains the autorelease pool only now, when nothing uses the loaded dictionaries any more.
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

// Sorts each font's lines by their first word, gathers the character ids, page name and declared
// page size, and only then compares them with the page image.
TEST(ExampleAssets, FontsHaveEveryPrintableCharacterAndTheirPage) {
  const auto fonts = filesEndingIn("data/fonts", ".fnt");
  ASSERT_FALSE(fonts.empty());
  for (const fs::path& fnt : fonts) {
    SCOPED_TRACE(fnt.string());
    std::ifstream file(fnt);
    std::set<int> ids;
    std::string page;
    int scaleW = 0, scaleH = 0;
    for (std::string line; std::getline(file, line);) {
      // The space after "char" keeps the "chars count=..." line out. A character line without an
      // id gives std::stoi an empty string, and the exception it throws fails the test.
      if (line.rfind("char ", 0) == 0) ids.insert(std::stoi(field(line, "id")));
      if (line.rfind("page ", 0) == 0) page = field(line, "file");
      if (line.rfind("common ", 0) == 0) {
        scaleW = std::stoi(field(line, "scaleW"));
        scaleH = std::stoi(field(line, "scaleH"));
      }
    }
    // The range runs from the space (32) to the tilde (126), 95 characters in all. The ids are in
    // a set, so the count is 1 for a character that is present and 0 for one that is missing.
    for (int c = 32; c <= 126; ++c) EXPECT_EQ(ids.count(c), 1u) << "char " << c;
    tools::Image image;
    std::string error;
    ASSERT_TRUE(tools::readPng((fnt.parent_path() / page).string(), &image, &error)) << error;
    // Without a "common" line both sizes stay 0, which no loaded page matches.
    EXPECT_EQ(image.width(), scaleW);
    EXPECT_EQ(image.height(), scaleH);
  }
}

TEST(ExampleAssets, IconLoadsThroughSdlImage) {
  SDL_Surface* icon = IMG_Load((kGame + "/icon.ico").c_str());
  ASSERT_NE(icon, nullptr) << IMG_GetError();
  EXPECT_EQ(icon->w, 48);
  EXPECT_EQ(icon->h, 48);
  SDL_FreeSurface(icon);
}

TEST(ExampleAssets, TheLoadingCoverIsAnOpaquePictureOfTheArtFrame) {
  tools::Image cover;
  std::string error;
  ASSERT_TRUE(tools::readPng(kGame + "/Default.png", &cover, &error)) << error;
  // The art's frame, which the loading screen scales to cover the window.
  EXPECT_EQ(cover.width(), 1280);
  EXPECT_EQ(cover.height(), 720);
  // Nothing of the black window shows through it.
  int seeThrough = 0;
  // Counts first and checks once, so a bad cover gives one failure with the number of pixels, not
  // up to 1280 x 720 = 921600 separate ones. An alpha of 254 already counts.
  for (int y = 0; y < cover.height(); ++y) {
    for (int x = 0; x < cover.width(); ++x) seeThrough += cover.alphaAt(x, y) < 255 ? 1 : 0;
  }
  EXPECT_EQ(seeThrough, 0);
}
