#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"

class KXModelAtlas;
class KXModelFont;
class KXModelSound;
class KXModelSprite;
class KXModelSpriteContainer;

namespace docgen {

class DocumentBuilder;

// What a bitmap font file says about its glyphs: enough to measure a line of text.
struct FontMetrics {
  std::string face;
  bool bold = false;
  float lineHeight = 0;  // pixels
  cc::CCSize page;       // pixels
  std::map<int, float> advances;
  std::map<std::pair<int, int>, float> kernings;

  // Width and line height of one line of text, in the font's pixels.
  cc::CCSize measure(const std::string& text) const;
};

// The asset models of a game folder, made from what the asset tools wrote: an atlas model per atlas,
// a sprite model per picture with the numbers of its frame, a sprite container per picture or
// animation (pictures named <name>_0, <name>_1 ... are the frames of the animation <name>), a font
// model per bitmap font and a sound model per sound, each with the id of source/ids.tsv.
//
// Reads <game>/source/ids.tsv and fonts.tsv, <game>/generated/frames/<atlas>.tsv and assets.tsv, the
// fonts and the stand-alone pictures under <game>/data/.
class GameAssets {
 public:
  GameAssets(DocumentBuilder& builder, const std::string& gameFolder);

  // The container of a picture or animation; the tool stops when there is none.
  KXModelSpriteContainer* container(const std::string& name) const;
  KXModelSound* sound(const std::string& name) const;
  KXModelFont* font(const std::string& name) const;
  const FontMetrics& metrics(const KXModelFont* font) const;
  // Frames of an animation (1 for a still picture).
  unsigned int frameCount(const std::string& name) const;
  // The untrimmed size of a picture (the first frame of an animation), in pixels.
  cc::CCSize pictureSize(const std::string& name) const;

 private:
  struct IdRow {
    std::string kind;
    std::string name;
    unsigned int id;
  };

  void readIds();
  void makeAtlases();
  void makeFonts();
  void makeSounds();
  void makeSprites();
  void makeContainers();
  unsigned int idOf(const std::string& kind, const std::string& name) const;

  DocumentBuilder& m_builder;
  std::string m_game;
  std::vector<IdRow> m_ids;
  std::map<std::string, KXModelAtlas*> m_atlases;
  std::map<std::string, KXModelSprite*> m_sprites;              // by picture name
  std::vector<std::string> m_spriteOrder;                       // picture names in ids.tsv order
  std::map<std::string, std::string> m_frameAtlas;              // picture name to atlas name
  std::map<std::string, std::vector<std::string>> m_frameRows;  // picture name to its frames-table row
  std::map<std::string, KXModelSpriteContainer*> m_containers;
  std::map<std::string, std::vector<std::string>> m_containerFrames;
  std::map<std::string, KXModelFont*> m_fonts;
  std::map<const KXModelFont*, FontMetrics> m_metrics;
  std::map<std::string, KXModelSound*> m_sounds;
};

}  // namespace docgen
