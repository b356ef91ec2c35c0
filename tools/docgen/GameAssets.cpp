/*
 * Reads the game's asset tables and builds the atlas, font, sound, sprite and sprite container
 * models from them. The constructor runs all the steps in a fixed order: the id table comes first,
 * and each later step looks up what earlier ones stored in the member maps. Atlas tables leave
 * behind the frame rows that fill in the sprites, and the sprites are then grouped by name into
 * containers. Tables are checked against each other on the way, and a mismatch stops the tool.
 * Afterwards the object answers lookups by name.
 */
#include "tools/docgen/GameAssets.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeFloat.h"
#include "tools/common/Image.h"
#include "tools/docgen/DocumentBuilder.h"

namespace docgen {

namespace {

// Playback speeds that suit the drawings (30 frames a second times the speed); animations not listed
// play at 1.
const std::pair<const char*, float> kAnimationSpeeds[] = {
    {"hero_[a-z]+_idle", 0.2f},
    {"hero_[a-z]+_run", 0.5f},
    {"hero_[a-z]+_jump", 0.2f},
    {"hero_[a-z]+_death", 0.25f},
    {"gloom_walk", 0.25f},
    {"moth_fly", 0.5f},
    {"coin", 0.5f},
    {"portal", 0.3f},
};

// An empty field between two tabs is kept, but a tab at the end of the line adds no field: "a",
// tab, tab, "b" gives three fields, while "a", tab gives one. The field counts checked by the
// callers depend on this.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

std::ifstream open(const std::string& path) {
  std::ifstream file(path);
  if (!file) fail("cannot read %s", path.c_str());
  return file;
}

// The rows of a tab-separated table, without comment and blank lines.
std::vector<std::vector<std::string>> rows(const std::string& path) {
  std::vector<std::vector<std::string>> result;
  std::ifstream file = open(path);
  for (std::string line; std::getline(file, line);) {
    const size_t first = line.find_first_not_of(" \t");
    // A first character of # after any blanks marks a comment. This also drops the description
    // line of an atlas table, which makeAtlases therefore reads separately.
    if (first == std::string::npos || line[first] == '#') continue;
    result.push_back(split(line));
  }
  return result;
}

float number(const std::string& text, const std::string& where) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // The whole text must be used up, so "12px" is refused. Empty text is tested on its own because
  // strtof would stop right at its end and look successful. A field missing from a .fnt line
  // arrives here as empty text and fails too.
  if (text.empty() || *end != '\0') fail("%s: \"%s\" is not a number", where.c_str(), text.c_str());
  return value;
}

unsigned int unsignedNumber(const std::string& text, const std::string& where) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  // The upper limit is checked on the wider type before the cast, which would otherwise cut a
  // large number down to a wrong but plausible id.
  if (text.empty() || *end != '\0' || value > 0xFFFFFFFFul) {
    fail("%s: \"%s\" is not an id", where.c_str(), text.c_str());
  }
  return static_cast<unsigned int>(value);
}

// The value of key=... in a line of a text .fnt file, quotes removed; empty when absent.
std::string fntField(const std::string& line, const std::string& key) {
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    // Including the equals sign makes the whole key match, so asking for "scale" does not find
    // "scaleW=512".
    if (word.rfind(key + "=", 0) != 0) continue;
    std::string value = word.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

// "info face=\"DejaVu Sans\" ...": the face holds blanks, so it is read between its quotes.
std::string fntFace(const std::string& line) {
  // The opening text face=" is six characters long, hence the 6 in both offsets. In the line info
  // face="DejaVu Sans" it starts at 5, the name starts at 11 and the closing quote is at 22,
  // giving 22 - 5 - 6 = 11 characters.
  const size_t start = line.find("face=\"");
  if (start == std::string::npos) return "";
  const size_t end = line.find('"', start + 6);
  return end == std::string::npos ? "" : line.substr(start + 6, end - start - 6);
}

// Sorts the lines by their first word. The blank after each word matters: it keeps the count lines
// "chars" and "kernings" from being read as a character or a pair. Kernings are stored under the
// pair of codes, left character first.
FontMetrics readFont(const std::string& path) {
  FontMetrics metrics;
  std::ifstream file = open(path);
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("info ", 0) == 0) {
      metrics.face = fntFace(line);
      metrics.bold = fntField(line, "bold") == "1";
    } else if (line.rfind("common ", 0) == 0) {
      metrics.lineHeight = number(fntField(line, "lineHeight"), path);
      metrics.page = cc::CCSize(number(fntField(line, "scaleW"), path), number(fntField(line, "scaleH"), path));
    } else if (line.rfind("char ", 0) == 0) {
      metrics.advances[static_cast<int>(number(fntField(line, "id"), path))] = number(fntField(line, "xadvance"), path);
    } else if (line.rfind("kerning ", 0) == 0) {
      const int first = static_cast<int>(number(fntField(line, "first"), path));
      const int second = static_cast<int>(number(fntField(line, "second"), path));
      metrics.kernings[{first, second}] = number(fntField(line, "amount"), path);
    }
  }
  if (metrics.advances.empty()) fail("%s holds no characters", path.c_str());
  return metrics;
}

// The animation a picture belongs to: "coin_3" is frame 3 of "coin"; a picture without a trailing
// number is a still of its own name.
std::pair<std::string, int> animationFrame(const std::string& picture) {
  // The first group takes as much as it can, so only the last number is split off: "tile_2_10" is
  // frame 10 of "tile_2".
  static const std::regex framed("(.+)_([0-9]+)");
  std::smatch match;
  if (std::regex_match(picture, match, framed)) return {match[1].str(), std::stoi(match[2].str())};
  // The index -1 marks a still and sorts before every numbered frame.
  return {picture, -1};
}

}  // namespace

// Adds up the advances plus the kerning of each neighbouring pair. With advances of 20 and 18 and
// a kerning of -2 between them, two characters measure 36. The height is one line height whatever
// the text, so an empty text measures 0 by one line.
cc::CCSize FontMetrics::measure(const std::string& text) const {
  float width = 0;
  int previous = -1;
  // Each byte counts as one character code; unsigned keeps bytes above 127 from turning into
  // negative codes.
  for (const unsigned char c : text) {
    const auto advance = advances.find(c);
    if (advance == advances.end()) fail("the font %s has no character %d", face.c_str(), c);
    width += advance->second;
    if (const auto kerning = kernings.find({previous, c}); kerning != kernings.end()) width += kerning->second;
    previous = c;
  }
  return cc::CCSize(width, lineHeight);
}

// The order matters: all models but the containers take their ids from the table read first,
// sprites need the atlases and their frame rows, and containers need the finished sprites.
GameAssets::GameAssets(DocumentBuilder& builder, const std::string& gameFolder)
    : m_builder(builder), m_game(gameFolder) {
  readIds();
  makeAtlases();
  makeFonts();
  makeSounds();
  makeSprites();
  makeContainers();
}

void GameAssets::readIds() {
  const std::string path = m_game + "/source/ids.tsv";
  for (const std::vector<std::string>& row : rows(path)) {
    if (row.size() != 3) fail("%s: a line of %zu fields; kind, name and id expected", path.c_str(), row.size());
    const unsigned int id = unsignedNumber(row[2], path);
    // Accepts 2 to 19999, which keeps asset ids clear of the settings model below and the counted
    // ranges above.
    if (id < kAssetIds || id >= kFirstRangeBase) {
      fail("%s: %s %s has id %u; asset ids lie from %u to %u", path.c_str(), row[0].c_str(), row[1].c_str(), id,
           kAssetIds, kFirstRangeBase - 1);
    }
    m_ids.push_back({row[0], row[1], id});
  }
}

// Kind and name together form the key, so a font and a sprite may share a name. The first matching
// row counts.
unsigned int GameAssets::idOf(const std::string& kind, const std::string& name) const {
  for (const IdRow& row : m_ids) {
    if (row.kind == kind && row.name == name) return row.id;
  }
  fail("source/ids.tsv has no id for %s %s", kind.c_str(), name.c_str());
}

// Makes one atlas for each atlas row in the id table and remembers its frame lines by picture
// name. The sprites do not exist yet, so makeSprites uses those lines later to place them and add
// them to the atlas.
void GameAssets::makeAtlases() {
  for (const IdRow& row : m_ids) {
    if (row.kind != "atlas") continue;
    const std::string table = m_game + "/generated/frames/" + row.name + ".tsv";
    std::ifstream file = open(table);
    std::string header;
    std::getline(file, header);
    // "# atlas <plist> texture <png> width W height H padding P"
    const std::vector<std::string> fields = split(header);
    // The field count is tested first, so an empty or short line fails before any field is read by
    // index.
    if (fields.size() != 10 || fields[0] != "# atlas" || fields[4] != "width" || fields[6] != "height" ||
        fields[8] != "padding") {
      fail("%s: the first line does not describe the atlas", table.c_str());
    }
    const std::string plist = "atlas_ID" + std::to_string(row.id) + ".plist";
    // Ties the table to the atlas id: the atlas with id 12 must be described as atlas_ID12.plist,
    // so a table made under another id is caught.
    if (fields[1] != plist) fail("%s describes %s, not %s", table.c_str(), fields[1].c_str(), plist.c_str());

    auto* atlas = m_builder.withId<KXModelAtlas>(KXModelAtlas::kClassName, row.id, row.name);
    const std::pair<KXPAttributeFloat*, const std::string*> sizes[] = {{atlas->widthAttribute(), &fields[5]},
                                                                       {atlas->heightAttribute(), &fields[7]},
                                                                       {atlas->paddingAttribute(), &fields[9]}};
    for (const auto& [attribute, text] : sizes) {
      attribute->setValue(number(*text, table));
      DocumentBuilder::changed(*atlas, *attribute);
    }
    m_atlases[row.name] = atlas;

    for (const std::vector<std::string>& frame : rows(table)) {
      if (frame.size() != 15) fail("%s: a frame line of %zu fields; 15 expected", table.c_str(), frame.size());
      // The line of column names comes after the count check, so it needs 15 fields as well.
      if (frame[0] == "frame") continue;  // the column names
      const std::string& picture = frame[1];
      // A frame is named after its sprite's id, so a sprite with id 120 must appear as
      // KXModelSprite_ID120. idOf also stops the tool if the picture has no id at all.
      if (frame[0] != "KXModelSprite_ID" + std::to_string(idOf("sprite", picture))) {
        fail("%s: %s is framed as %s, not after its id", table.c_str(), picture.c_str(), frame[0].c_str());
      }
      if (frame[6] != "0") fail("%s: %s is rotated; sprite models have no rotation", table.c_str(), picture.c_str());
      m_frameAtlas[picture] = row.name;
      m_frameRows[picture] = frame;
    }
  }
}

// Follows the order of fonts.tsv, not of the id table. The model is made first because it tells
// where its .fnt file lies; the metrics from that file then supply the font name and canvas size.
void GameAssets::makeFonts() {
  for (const std::vector<std::string>& row : rows(m_game + "/source/fonts.tsv")) {
    if (row.size() != 5) fail("source/fonts.tsv: a line of %zu fields; 5 expected", row.size());
    const std::string& name = row[0];
    const unsigned int id = idOf("font", name);
    auto* font = m_builder.withId<KXModelFont>(KXModelFont::kClassName, id, name);
    const FontMetrics metrics = readFont(m_game + "/" + font->fontFile());
    // How the bitmap was made: white glyphs with a black outline, no gradient, no shadow.
    DocumentBuilder::setString(*font, "Font name", metrics.bold ? metrics.face + " Bold" : metrics.face);
    DocumentBuilder::setFloat(*font, "Font size", number(row[2], "source/fonts.tsv"));
    DocumentBuilder::setPoint(*font, "Canvas size", cc::CCPoint(metrics.page.width, metrics.page.height));
    DocumentBuilder::setFloat(*font, "Padding", 0);
    DocumentBuilder::setFloat(*font, "Stroke Width", number(row[3], "source/fonts.tsv"));
    DocumentBuilder::setColor(*font, "Main Color", 255, 255, 255, 255);
    DocumentBuilder::setColor(*font, "Stroke Color", 0, 0, 0, 255);
    DocumentBuilder::setBool(*font, "Draw Stroke", true);
    DocumentBuilder::setBool(*font, "Draw Gradient", false);
    m_fonts[name] = font;
    // The metrics are filed under the model pointer, so code that holds a font model can measure
    // text without knowing its name.
    m_metrics[font] = metrics;
  }
}

void GameAssets::makeSounds() {
  // "sound <name> <id> data/sounds/KXModelSound_ID<id>.<format>"
  std::map<std::string, std::string> soundFiles;
  for (const std::vector<std::string>& row : rows(m_game + "/generated/assets.tsv")) {
    if (row.size() >= 4 && row[0] == "sound") soundFiles[row[1]] = row[3];
  }
  for (const IdRow& row : m_ids) {
    if (row.kind != "sound") continue;
    const auto file = soundFiles.find(row.name);
    if (file == soundFiles.end()) fail("generated/assets.tsv lists no file of the sound %s", row.name.c_str());
    const size_t point = file->second.rfind('.');
    auto* sound = m_builder.withId<KXModelSound>(KXModelSound::kClassName, row.id, row.name);
    // The format is the text after the last dot. Setting it comes before the path comparison
    // because the model's path has to reflect it, and the missing dot is tested first so that
    // substr never gets a meaningless position.
    if (point == std::string::npos || !sound->setFileFormat(file->second.substr(point + 1)) ||
        sound->filePath() != file->second) {
      fail("generated/assets.tsv: the sound %s lies in %s, not where its model looks", row.name.c_str(),
           file->second.c_str());
    }
    m_sounds[row.name] = sound;
  }
}

// Fills each sprite from one of two sources: its frame line if an atlas holds it, otherwise the
// size of its own PNG file. The order of the id table is kept in m_spriteOrder, which later
// decides the order of the containers.
void GameAssets::makeSprites() {
  // Pictures that are no atlas frame are stand-alone textures: their numbers come from the file.
  std::map<std::string, std::string> pictureFiles;
  for (const std::vector<std::string>& row : rows(m_game + "/generated/assets.tsv")) {
    if (row.size() >= 4 && row[0] == "image") pictureFiles[row[1]] = row[3];
  }
  for (const IdRow& row : m_ids) {
    if (row.kind != "sprite") continue;
    auto* sprite = m_builder.withId<KXModelSprite>(KXModelSprite::kClassName, row.id, row.name);
    const auto frame = m_frameRows.find(row.name);
    if (frame != m_frameRows.end()) {
      const std::vector<std::string>& f = frame->second;
      // Only used in messages, so that a bad number names the table it came from.
      const std::string where = "generated/frames/" + m_frameAtlas[row.name] + ".tsv";
      sprite->setPos(cc::CCPoint(number(f[2], where), number(f[3], where)));
      sprite->setSize(cc::CCSize(number(f[4], where), number(f[5], where)));
      sprite->setOffset(cc::CCPoint(number(f[7], where), number(f[8], where)));
      sprite->setSourceRect(
          cc::CCRect(number(f[9], where), number(f[10], where), number(f[11], where), number(f[12], where)));
      sprite->setSourceSize(cc::CCSize(number(f[13], where), number(f[14], where)));
      m_atlases[m_frameAtlas[row.name]]->addSprite(sprite);
    } else {
      const auto file = pictureFiles.find(row.name);
      if (file == pictureFiles.end()) fail("the picture %s is in no atlas and no stand-alone file", row.name.c_str());
      tools::Image picture;
      std::string error;
      // The picture is decoded just for its width and height; the pixels are dropped at the end of
      // this block.
      if (!tools::readPng(m_game + "/" + file->second, &picture, &error)) fail("%s", error.c_str());
      const cc::CCSize size(static_cast<float>(picture.width()), static_cast<float>(picture.height()));
      sprite->setSize(size);
      sprite->setSourceSize(size);
      // A stand-alone texture is used whole, so the source rectangle starts at 0, 0 and spans the
      // full size. The position and offset are left as the model was made.
      sprite->setSourceRect(cc::CCRect(0, 0, size.width, size.height));
    }
    m_sprites[row.name] = sprite;
    m_spriteOrder.push_back(row.name);
  }
}

// Works in two passes: the first groups the pictures by animation name, the second makes the
// containers. All frames of a name must be known before its container is filled, since pictures
// may come in any order.
void GameAssets::makeContainers() {
  // One container per picture or animation, in the order their first frames have ids.
  std::vector<std::string> order;
  // The inner map sorts by number, so frame 10 follows frame 9 and not frame 1 as it would when
  // sorted by text.
  std::map<std::string, std::map<int, std::string>> frames;
  for (const std::string& picture : m_spriteOrder) {
    const auto [name, index] = animationFrame(picture);
    // This test must come before the next line, which creates the entry for the name.
    if (frames.count(name) == 0) order.push_back(name);
    if (!frames[name].emplace(index, picture).second) fail("two pictures are frame %d of %s", index, name.c_str());
  }
  for (const std::string& name : order) {
    const std::map<int, std::string>& pictures = frames[name];
    auto* container =
        m_builder.make<KXModelSpriteContainer>(KXModelSpriteContainer::kClassName, IdRange::kContainers, name);
    // A group begins at -1 if it holds a still and at 0 otherwise, and must then run without gaps.
    // Frames 0, 1 and 3 stop the tool: at 3 the expected number is 2, and after the increment
    // expected - 1 names that missing frame.
    int expected = pictures.begin()->first < 0 ? -1 : 0;
    for (const auto& [index, picture] : pictures) {
      if (index != expected++) fail("the animation %s misses frame %d", name.c_str(), expected - 1);
      container->addSprite(m_sprites[picture]);
      m_containerFrames[name].push_back(picture);
    }
    float speed = 1.0f;
    for (const auto& [pattern, value] : kAnimationSpeeds) {
      // The pattern must cover the whole name, from which the frame number is already removed.
      // With no early exit, a later match in the table would win over an earlier one.
      if (std::regex_match(name, std::regex(pattern))) speed = value;
    }
    // The speed is stored apart from the duration below, which ignores it: six frames last 6 / 30
    // = 0.2 seconds at any speed.
    container->setAnimationSpeed(speed);
    // One pass of every frame at 30 a second, as the editor stores it.
    container->setDuration(static_cast<float>(container->spriteCount()) / 30.0f);
    m_containers[name] = container;
  }
}

// An unknown name stops the tool, so callers never have to test for null. The sound and font
// lookups work the same way.
KXModelSpriteContainer* GameAssets::container(const std::string& name) const {
  const auto found = m_containers.find(name);
  if (found == m_containers.end()) fail("no picture or animation %s", name.c_str());
  return found->second;
}

KXModelSound* GameAssets::sound(const std::string& name) const {
  const auto found = m_sounds.find(name);
  if (found == m_sounds.end()) fail("no sound %s", name.c_str());
  return found->second;
}

KXModelFont* GameAssets::font(const std::string& name) const {
  const auto found = m_fonts.find(name);
  if (found == m_fonts.end()) fail("no font %s", name.c_str());
  return found->second;
}

// Expects a font model made by makeFonts; at throws for any other pointer.
const FontMetrics& GameAssets::metrics(const KXModelFont* font) const { return m_metrics.at(font); }

unsigned int GameAssets::frameCount(const std::string& name) const {
  return static_cast<unsigned int>(container(name)->spriteCount());
}

// Gives the source size of the first frame only, so an animation is measured by its
// lowest-numbered picture. Going through container first turns an unknown name into a clear
// message before the map lookups.
cc::CCSize GameAssets::pictureSize(const std::string& name) const {
  const std::string& first = m_containerFrames.at(container(name)->name()).front();
  return m_sprites.at(first)->sourceSize();
}

}  // namespace docgen
