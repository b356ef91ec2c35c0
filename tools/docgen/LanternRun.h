#pragma once

#include <map>
#include <string>

#include "tools/docgen/Placement.h"

class KXModel;
class KXModelAnimation;
class KXModelAssetCharacter;
class KXModelAssetObstacle;
class KXModelAssetPowerup;
class KXModelComponent;
class KXModelComponentWakeup;
class KXModelObjectButton;
class KXModelGeneralSettings;
class KXModelLevelSection;
class KXModelObjectAsset;
class KXModelObjectAssetCharacter;
class KXModelObjectAssetUnit;
class KXModelObjectLockButton;
class KXModelScreen;
class KXModelScreenScene;
class KXNode;

namespace docgen {

class DocumentBuilder;
class GameAssets;

// The example game: a landscape runner. Its general settings, the animations of its characters,
// creatures and pick-ups, the character, obstacle and power-up assets with their components, a
// loading screen, a main menu, a character screen, the game field with its level sections and
// parallax background, the HUD, the pause, rest-stop, dawn and game-over overlays, and the screen
// flow that joins them. One function per screen and per level section (the game field's are in
// LanternRunField.cpp); the picture, font and sound models come from GameAssets.
//
// Speeds and forces are written in the units the game field applies them in (see the README of the
// example): the runner's pace and jump in metres per second (20 points per metre), the view's own
// scrolling in points per 1/60 s step, fixed movement of units in points per 1/32 s.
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
    KXModelScreen* restStop = nullptr;
    KXModelScreen* dawn = nullptr;
    KXModelScreen* gameOver = nullptr;
    KXModelScreenScene* field = nullptr;
  };
  struct GameAssetModels {
    KXModelAssetCharacter* ember = nullptr;
    KXModelAssetCharacter* frost = nullptr;
    KXModelAssetObstacle* ground = nullptr;
    KXModelAssetObstacle* platform = nullptr;
    KXModelAssetObstacle* turningPlatform = nullptr;
    KXModelAssetObstacle* crate = nullptr;
    KXModelAssetObstacle* spikes = nullptr;
    KXModelAssetObstacle* lampPost = nullptr;
    KXModelAssetObstacle* portal = nullptr;
    KXModelAssetObstacle* gloom = nullptr;
    KXModelAssetObstacle* moth = nullptr;
    KXModelAssetObstacle* spark = nullptr;
    KXModelAssetPowerup* coin = nullptr;
    KXModelAssetPowerup* magnet = nullptr;
    KXModelAssetPowerup* shield = nullptr;
    KXModelAssetPowerup* checkpoint = nullptr;
    KXModelAssetPowerup* star = nullptr;
  };

  void generalSettings();
  void animations();
  // One image of the picture at offset (art pixels) from the animation's centre; named after the
  // picture unless a name is given.
  void animation(const std::string& picture, bool looped, Art offset = Art{0, 0}, const std::string& name = "");
  KXModelAnimation* animationOf(const std::string& picture) const;

  // LanternRunField.cpp: the assets and what the game field places of them.
  void characters();
  KXModelAssetCharacter* character(const std::string& name, const std::string& hero, const std::string& icon);
  void obstacles();
  KXModelAssetObstacle* obstacle(const std::string& name, const std::string& picture, bool circle);
  void powerups();
  KXModelAssetPowerup* powerup(const std::string& name, const std::string& picture, const std::string& type);
  // The gameplay values of a power-up that leaves everything as the runners and the field have it.
  void gameplayAsRunners(KXModelAssetPowerup& powerup);
  template <class Component>
  Component* component(const char* className, const std::string& name);
  // An asset object of the class placed on the section; its asset, when given, linked.
  template <class Object>
  Object* assetObject(KXModelLevelSection& section, const char* className, const std::string& name, KXModel* asset,
                      Art at, float scale = 1.0f, int zDepth = 0);
  KXModelObjectAssetUnit* unit(KXModelLevelSection& section, const std::string& name, KXModelAssetObstacle* asset,
                               const char* objectType, Art at, int zDepth = 0);
  // A row of ground tiles along the section from x to x + width (art pixels): the first a unit, the
  // others instances of it.
  void groundRow(KXModelLevelSection& section, const std::string& name, KXModelAssetObstacle* asset, float x,
                 float width, float y);
  // Spikes along the bottom of a gap from x to x + width (art pixels), one unit a tile, each hurting a
  // runner that touches it.
  void spikeBed(KXModelLevelSection& section, const std::string& name, float x, float width);
  void coinArc(KXModelLevelSection& section, const std::string& name, Art from, int count, float rise);
  // Enemies wake when the runner comes near; with a sleep distance they stop once they have flown it.
  // Flying enemies move by their own fixed velocity (points per 1/32 s); walking ones are physics
  // bodies that their asset's move component drives.
  KXModelObjectAssetUnit* enemy(KXModelLevelSection& section, const std::string& name, KXModelAssetObstacle* asset,
                                Art at, cc::CCPoint velocity, float sleepDistance);
  KXModelComponentWakeup* wakeUp(KXModelObjectAssetUnit& unit, float distance, float sleepDistance);

  KXModelScreen* loadingScreen();
  KXModelScreen* mainMenu();
  KXModelScreen* characterScreen();
  KXModelScreen* hud();
  KXModelScreen* pauseOverlay();
  KXModelScreen* restStopOverlay();
  KXModelScreen* dawnOverlay();
  KXModelScreen* gameOverOverlay();
  KXModelScreenScene* gameField();
  void meadowSection(KXModelScreenScene& field);
  void hollowSection(KXModelScreenScene& field);
  void bridgeSection(KXModelScreenScene& field);
  void screenFlow();
  // What the main menu's level-select buttons need of the field, once the field exists.
  void linkLevelSelect();
  // A level-select button of the main menu for a section: locked until unlocked or bought.
  KXModelObjectLockButton* levelSelect(KXModelScreen* menu, const std::string& name, const std::string& caption,
                                       Art at);
  // The pause overlay's way back to the running field's HUD, once the field and the HUD exist.
  void linkResume();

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
  GameAssetModels m_assetModels;
  std::map<std::string, KXModelAnimation*> m_animations;
  KXModelObjectLockButton* m_hollowButton = nullptr;
  KXModelObjectLockButton* m_bridgeButton = nullptr;
  KXModelObjectButton* m_resume = nullptr;
  KXModelLevelSection* m_hollow = nullptr;
  KXModelLevelSection* m_bridge = nullptr;
  KXModelObjectAssetCharacter* m_runner = nullptr;
};

}  // namespace docgen
