#pragma once

#include <string>

#include "tools/docgen/Placement.h"

class KXModelGeneralSettings;
class KXModelLevelSection;
class KXModelScreen;
class KXModelScreenScene;
class KXNode;

namespace docgen {

class DocumentBuilder;
class GameAssets;

// The example game: a landscape runner. Its general settings, the animations of its characters,
// creatures and pick-ups, a loading screen, a main menu, a character screen, the game field with its
// level sections and parallax background, the HUD, pause and game-over overlays, and the screen flow
// that joins them. One function per screen and per level section; the asset models come from
// GameAssets.
class LanternRun {
 public:
  LanternRun(DocumentBuilder& builder, const GameAssets& assets);

  // Makes every model of the game (the asset models must exist already).
  void build();

 private:
  struct Screens {
    KXModelScreen* loading = nullptr;
    KXModelScreen* mainMenu = nullptr;
    KXModelScreen* characters = nullptr;
    KXModelScreen* hud = nullptr;
    KXModelScreen* pause = nullptr;
    KXModelScreen* gameOver = nullptr;
    KXModelScreenScene* field = nullptr;
  };

  void generalSettings();
  void animations();
  void animation(const std::string& picture, bool looped);

  KXModelScreen* loadingScreen();
  KXModelScreen* mainMenu();
  KXModelScreen* characterScreen();
  KXModelScreen* hud();
  KXModelScreen* pauseOverlay();
  KXModelScreen* gameOverOverlay();
  KXModelScreenScene* gameField();
  void meadowSection(KXModelScreenScene& field);
  void hollowSection(KXModelScreenScene& field);
  void bridgeSection(KXModelScreenScene& field);
  void screenFlow();

  // A menu or overlay screen; the key names it in the screen flow (an empty key takes the next free
  // "KXPScreenUi <n>").
  KXModelScreen* screen(const std::string& name, const std::string& key);
  // A section of the field, picked from start distance on (art pixels travelled; a negative end means
  // no end), as wide as width, resting cooldown picks after each time it is picked.
  KXModelLevelSection* section(KXModelScreenScene& field, const std::string& name, float start, float end, float width,
                               float cooldown, bool initSection);
  // A sign of a section: a title with a hint under it that the linker keeps attached to it, gathered
  // in a group for depth sorting.
  void sign(KXModelLevelSection& section, const std::string& title, const std::string& hint, Art at);
  // The sky, hills and trees of a menu screen.
  void scenery(KXModelScreen* screen);

  template <class Node>
  Node* node(const char* className, const std::string& name, KXModelScreen* screen, Art graphPosition);
  // Links the node's output of that name (made when the node has none) to the other node's input.
  static void lead(KXNode& from, const std::string& output, KXNode& to);

  DocumentBuilder& m_builder;
  const GameAssets& m_assets;
  Placement m_place;
  KXModelGeneralSettings* m_settings = nullptr;
  Screens m_screens;
};

}  // namespace docgen
