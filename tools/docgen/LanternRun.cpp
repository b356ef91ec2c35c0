#include "tools/docgen/LanternRun.h"

#include <cstdio>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeSprite.h"
#include "tools/docgen/DocumentBuilder.h"
#include "tools/docgen/GameAssets.h"

namespace docgen {

namespace {

// Key codes of the document (characters by their code).
constexpr int kSpaceKey = 32;
constexpr int kFKey = 70;

// Art pixels to points of the design frame, for lengths along the gameplay direction.
float designLength(float artPixels) { return artPixels * kArtScale; }

std::string rectText(float x, float y, float width, float height) {
  char text[96];
  std::snprintf(text, sizeof text, "{{%.4f,%.4f},{%.4f,%.4f}}", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(width), static_cast<double>(height));
  return text;
}

// Button model classes.
const char* const kButton = "KXModelObjectButton";
const char* const kSoundButton = "KXModelObjectButtonSoundControl";
const char* const kUnlockButton = "KXModelObjectButtonCharacterUnlock";

const char* const kMainMenuKey = "KXPScreenMainMenu";

// Every section is this long; the next one starts where it ends.
constexpr float kSectionWidth = 2560;  // art pixels

}  // namespace

LanternRun::LanternRun(DocumentBuilder& builder, const GameAssets& assets)
    : m_builder(builder), m_assets(assets), m_place(builder, assets) {}

void LanternRun::build() {
  generalSettings();
  animations();
  m_screens.loading = loadingScreen();
  m_screens.mainMenu = mainMenu();
  m_screens.characters = characterScreen();
  m_screens.hud = hud();
  m_screens.pause = pauseOverlay();
  m_screens.gameOver = gameOverOverlay();
  m_screens.field = gameField();
  screenFlow();
  // Kept by the editor as its id counter; the player only writes it back.
  DocumentBuilder::setEntryKeys(*m_settings, {{"lastIdNumber", std::to_string(m_builder.largestId())}});
}

// ---------------------------------------------------------------------------------------------------
// General settings and animations

void LanternRun::generalSettings() {
  m_settings = m_builder.withId<KXModelGeneralSettings>(KXModelGeneralSettings::kClassName, 1, "");
  DocumentBuilder::setEntryKeys(*m_settings, {
                                                 {"orientation", "KXPScreenOrientationLandscape"},
                                                 {"screenAdjustment", "0"},
                                                 {"scoreType", "Distance"},
                                                 {"_qdVersion", "2.0.0"},
                                             });
  DocumentBuilder::setString(*m_settings, "Version Number", "1.0");
  DocumentBuilder::setString(*m_settings, "Application Name", "Lantern Run");
  DocumentBuilder::setString(*m_settings, "Comments",
                             "The example game of the player: run through the night, light the lamps, keep the "
                             "glooms and moths away.");
  DocumentBuilder::attribute<KXPAttributeSprite>(*m_settings, "Icon")
      .setSpriteContainer(m_assets.container("character_icon_ember"));
  // Space jumps, F shoots; the arrows move and the other keys keep their defaults.
  DocumentBuilder::setKey(*m_settings, "Jump Key", kSpaceKey);
  DocumentBuilder::setKey(*m_settings, "Shoot Key", kFKey);
}

// The animations the characters, creatures and pick-ups show, each made as the editor makes one from
// a picture: one image of the picture at the animation's centre, lasting one pass of its frames.
void LanternRun::animations() {
  for (const char* hero : {"hero_ember", "hero_frost"}) {
    const std::string name = hero;
    animation(name + "_idle", true);
    animation(name + "_run", true);
    animation(name + "_jump", false);
    animation(name + "_death", false);
  }
  animation("gloom_walk", true);
  animation("gloom_squashed", false);
  animation("moth_fly", true);
  animation("coin", true);
  animation("powerup_magnet", true);
  animation("powerup_shield", true);
  animation("shield_bubble", true);
  animation("portal", true);
  animation("checkpoint_down", true);
  animation("checkpoint_up", true);
  animation("lamp_post", true);
}

void LanternRun::animation(const std::string& picture, bool looped) {
  KXModelSpriteContainer* container = m_assets.container(picture);
  auto* animation = m_builder.make<KXModelAnimation>(KXModelAnimation::kClassName, IdRange::kAnimations, picture);
  auto* image = m_builder.make<KXModelObjectImage>(KXModelObjectImage::kClassName, IdRange::kObjects, picture);
  image->setPosition(cc::CCPoint(0, 0));
  image->imageAttribute()->setSpriteContainer(container);
  animation->addChild(image);
  animation->setLooped(looped);
  animation->setDuration(static_cast<float>(container->spriteCount()) / 30.0f);
}

// ---------------------------------------------------------------------------------------------------
// Screens

KXModelScreen* LanternRun::screen(const std::string& name, const std::string& key) {
  auto* screen = m_builder.make<KXModelScreen>(KXModelScreen::kClassName, IdRange::kScreens, name);
  screen->setKey(key.empty() ? KXModelScreen::uniqueKey() : key);
  return screen;
}

void LanternRun::scenery(KXModelScreen* screen) {
  // The strips are one tile of an endless row: a third larger, one tile spans the frame.
  m_place.image(screen, "Sky", "background_sky", Art{640, 360}, 4.0f / 3.0f, -30);
  m_place.image(screen, "Hills", "background_hills", Art{640, 150}, 4.0f / 3.0f, -20);
  m_place.image(screen, "Trees", "background_trees", Art{640, 110}, 4.0f / 3.0f, -10);
}

// Shown first, before the document is read, and again whenever the game is reloaded; it plays the
// music when loading ends.
KXModelScreen* LanternRun::loadingScreen() {
  KXModelScreen* loading = screen("Loading", "KXPScreenStart");
  loading->setMusic(m_assets.sound("music"));
  scenery(loading);
  Placement::fadeIn(*m_place.image(loading, "Title", "title", Art{640, 480}), 0.6f);
  m_place.text(loading, "Loading Caption", "LOADING", "small", Art{640, 262});
  m_place.image(loading, "Loading Frame", "loading_frame", Art{640, 210}, 1.05f);
  m_place.loadingBar(loading, Art{640, 210}, 1);
  m_place.loadingCounter(loading, "medium", kAlignRight, Art{652, 150});
  m_place.text(loading, "Percent Sign", "%", "medium", Art{672, 150});
  return loading;
}

KXModelScreen* LanternRun::mainMenu() {
  // Overlays of the game field that have no music of their own play the music of the screen with
  // this key.
  KXModelScreen* menu = screen("Main Menu", kMainMenuKey);
  menu->setMusic(m_assets.sound("music"));
  scenery(menu);
  Placement::slideIn(*m_place.image(menu, "Title", "title", Art{640, 545}), Art{0, 300}, 0.7f);

  const ButtonSpec buttons[] = {
      {"Play", "button_wide", Art{640, 330}, "kNoAction", "PLAY", kButton, ""},
      {"Characters", "button_characters", Art{430, 190}, "kNoAction", "", kButton, ""},
      {"Sound", "button_sound_on", Art{570, 190}, "kMuteSoundEffects", "", kSoundButton, ""},
      {"Music", "button_music_on", Art{710, 190}, "kMuteBackgroundMusic", "", kSoundButton, ""},
      // The two share a place: the screen shows the one that switches away from the current mode.
      {"Full Screen", "button_fullscreen", Art{850, 190}, "kFullscreen", "", kButton, ""},
      {"Windowed", "button_fullscreen", Art{850, 190}, "kWindowed", "", kButton, ""},
      {"Exit", "button_exit", Art{1210, 650}, "kExitButton", "", kButton, ""},
  };
  for (const ButtonSpec& button : buttons) m_place.button(menu, button);

  m_place.text(menu, "Best Caption", "BEST", "small", Art{640, 95});
  m_place.score(menu, "Best Distance", "kGlobal", "kScoreDistance", "kScoreBest", "medium", kAlignCenter, Art{640, 60});
  m_place.image(menu, "Coin", "coin", Art{1110, 50}, 0.8f);
  m_place.score(menu, "Total Coins", "kGlobal", "kScoreCoins", "kScoreTotal", "medium", kAlignLeft, Art{1140, 50});
  return menu;
}

// Ember is free; Frost is unlocked with 500 coins.
KXModelScreen* LanternRun::characterScreen() {
  KXModelScreen* characters = screen("Characters", "");
  scenery(characters);
  Placement::fadeIn(*m_place.image(characters, "Panel", "panel_large", Art{640, 380}), 0.3f);
  m_place.text(characters, "Title", "CHARACTERS", "large", Art{640, 640}, 1);

  m_place.image(characters, "Ember", "character_icon_ember_selected", Art{540, 420}, 1.0f, 1);
  m_place.text(characters, "Ember Name", "EMBER", "small", Art{540, 340}, 1);
  m_place.image(characters, "Frost", "character_icon_frost_locked", Art{740, 420}, 1.0f, 1);
  m_place.text(characters, "Frost Name", "FROST", "small", Art{740, 340}, 1);
  m_place.image(characters, "Frost Price Coin", "coin", Art{712, 298}, 0.6f, 1);
  m_place.text(characters, "Frost Price", "500", "small", Art{756, 300}, 1);

  const ButtonSpec buttons[] = {
      {"Back", "button_back", Art{90, 650}, "kBackButton", "", kButton, ""},
      {"Unlock Frost", "button_wide", Art{740, 220}, "kNoAction", "UNLOCK", kUnlockButton, ""},
      {"Play", "button_play", Art{1180, 80}, "kNoAction", "", kButton, ""},
  };
  for (const ButtonSpec& button : buttons) m_place.button(characters, button);
  return characters;
}

KXModelScreen* LanternRun::hud() {
  KXModelScreen* hud = screen("HUD", "");
  m_place.image(hud, "Distance Pill", "hud_pill", Art{160, 660});
  KXModelObjectLabel* distance = m_place.score(hud, "Distance", "kCurrentWorld", "kScoreDistance", "kScoreCurrent",
                                               "medium", kAlignCenter, Art{160, 662}, 1);
  m_place.image(hud, "Coins Pill", "hud_pill", Art{1000, 660});
  m_place.image(hud, "Coin", "coin", Art{930, 660}, 0.8f, 1);
  KXModelObjectLabel* coins = m_place.score(hud, "Coins", "kCurrentWorld", "kScoreCoins", "kScoreCurrent", "medium",
                                            kAlignCenter, Art{1020, 662}, 1);
  // Labels keep to the corners like the pictures when the window is wider or taller than the frame.
  DocumentBuilder::setBool(*distance, "Stick To Edge", true);
  DocumentBuilder::setBool(*coins, "Stick To Edge", true);
  m_place.button(hud, {"Pause", "button_pause", Art{1210, 660}, "kPauseButton", "", kButton, ""});
  return hud;
}

KXModelScreen* LanternRun::pauseOverlay() {
  KXModelScreen* pause = screen("Pause", "");
  Placement::fadeIn(*m_place.image(pause, "Panel", "panel_small", Art{640, 360}), 0.2f);
  m_place.text(pause, "Title", "PAUSED", "large", Art{640, 430}, 1);
  const ButtonSpec buttons[] = {
      {"Resume", "button_play", Art{530, 320}, "kNoAction", "", kButton, ""},
      {"Restart", "button_restart", Art{640, 320}, "kRestartButton", "", kButton, ""},
      {"Menu", "button_menu", Art{750, 320}, "kBackToButton", "", kButton, kMainMenuKey},
  };
  for (const ButtonSpec& button : buttons) m_place.button(pause, button);
  return pause;
}

KXModelScreen* LanternRun::gameOverOverlay() {
  KXModelScreen* over = screen("Game Over", "");
  Placement::fadeIn(*m_place.image(over, "Panel", "panel_large", Art{640, 360}), 0.4f);
  m_place.text(over, "Title", "GAME OVER", "large", Art{640, 500}, 1);
  m_place.text(over, "Distance Caption", "DISTANCE", "small", Art{520, 430}, 1);
  m_place.score(over, "Distance", "kCurrentWorld", "kScoreDistance", "kScoreCurrent", "medium", kAlignCenter,
                Art{520, 390}, 1);
  m_place.text(over, "Coins Caption", "COINS", "small", Art{760, 430}, 1);
  m_place.score(over, "Coins", "kCurrentWorld", "kScoreCoins", "kScoreCurrent", "medium", kAlignCenter, Art{760, 390},
                1);
  m_place.text(over, "Best Caption", "BEST", "small", Art{640, 320}, 1);
  m_place.score(over, "Best Distance", "kCurrentWorld", "kScoreDistance", "kScoreBest", "medium", kAlignCenter,
                Art{640, 285}, 1);
  const ButtonSpec buttons[] = {
      {"Restart", "button_restart", Art{560, 200}, "kRestartButton", "", kButton, ""},
      {"Menu", "button_menu", Art{720, 200}, "kBackToButton", "", kButton, kMainMenuKey},
  };
  for (const ButtonSpec& button : buttons) m_place.button(over, button);
  return over;
}

// ---------------------------------------------------------------------------------------------------
// Game field and level sections

KXModelScreenScene* LanternRun::gameField() {
  auto* field = m_builder.make<KXModelScreenScene>(KXModelScreenScene::kClassName, IdRange::kScreens, "Lantern Run");
  field->setKey(KXModelScreenScene::uniqueKey());
  // The camera keeps the runner in the left part of the view, with room above for jumps.
  DocumentBuilder::setEntryKeys(*field, {{"objectFrameRect", rectText(0.2f, 0.2f, 0.25f, 0.6f)}});
  DocumentBuilder::setFloat(*field, "Camera Smooth", 0.15f);

  m_place.background(*field, "Sky", "background_sky", Art{640, 360}, 0.05f, -30);
  m_place.background(*field, "Hills", "background_hills", Art{640, 200}, 0.2f, -20);
  m_place.background(*field, "Trees", "background_trees", Art{640, 190}, 0.5f, -10);

  meadowSection(*field);
  hollowSection(*field);
  bridgeSection(*field);
  return field;
}

KXModelLevelSection* LanternRun::section(KXModelScreenScene& field, const std::string& name, float start, float end,
                                         float width, float cooldown, bool initSection) {
  auto* section = m_builder.make<KXModelLevelSection>(KXModelLevelSection::kClassName, IdRange::kSections, name);
  section->setParentScreenId(static_cast<int>(field.id()));
  DocumentBuilder::setEntryKeys(*section, {{"initSection", initSection ? "1" : "0"}});
  DocumentBuilder::setFloat(*section, "Start Distance", designLength(start));
  DocumentBuilder::setFloat(*section, "End Distance", end < 0 ? -1.0f : designLength(end));
  DocumentBuilder::setFloat(*section, "Width", designLength(width));
  DocumentBuilder::setFloat(*section, "Play Cooldown", cooldown);
  return section;
}

void LanternRun::sign(KXModelLevelSection& section, const std::string& title, const std::string& hint, Art at) {
  KXModelObjectLabel* titleLabel = m_place.text(&section, title, title, "medium", at, 20);
  KXModelObjectLabel* hintLabel = m_place.text(&section, title + " Hint", hint, "small", Art{at.x, at.y - 40}, 20);
  m_place.link(section, titleLabel, hintLabel);
  m_place.group(section, title + " Sign", {titleLabel, hintLabel}, "gAxisY");
}

// The first stretch of every run, never picked again: the runner is placed from it.
void LanternRun::meadowSection(KXModelScreenScene& field) {
  KXModelLevelSection* meadow = section(field, "Lamplight Meadow", 0, -1, kSectionWidth, 0, true);
  sign(*meadow, "LAMPLIGHT MEADOW", "SPACE TO JUMP", Art{640, 440});
}

void LanternRun::hollowSection(KXModelScreenScene& field) {
  KXModelLevelSection* hollow = section(field, "Gloom Hollow", 0, -1, kSectionWidth, 1, false);
  sign(*hollow, "GLOOM HOLLOW", "JUMP ON THE GLOOMS", Art{640, 440});
}

// From two sections in, taking turns with the hollow.
void LanternRun::bridgeSection(KXModelScreenScene& field) {
  KXModelLevelSection* bridge = section(field, "Moth Bridge", 2 * kSectionWidth, -1, kSectionWidth, 1, false);
  sign(*bridge, "MOTH BRIDGE", "MIND THE MOTHS", Art{640, 440});
}

// ---------------------------------------------------------------------------------------------------
// Screen flow

template <class Node>
Node* LanternRun::node(const char* className, const std::string& name, KXModelScreen* screen, Art graphPosition) {
  Node* node = m_builder.make<Node>(className, IdRange::kNodes, name);
  node->setLinkedModel(screen);
  DocumentBuilder::setPoint(*node, "Position", cc::CCPoint(graphPosition.x, graphPosition.y));
  return node;
}

void LanternRun::lead(KXNode& from, const std::string& output, KXNode& to) {
  KXPAttributeAction* link = from.output(output);
  if (link == nullptr) link = from.addOutput(output);
  link->connect(to.input());
  if (link->linkedInput() != to.input()) {
    fail("the output \"%s\" of %s does not reach %s", output.c_str(), from.name().c_str(), to.name().c_str());
  }
}

// Start -> Main Menu -> (Characters ->) Lantern Run with the HUD -> Pause or Game Over. The pause
// and game-over overlays swap in over the running field; their "Menu" buttons go back to the main
// menu through the back-to lists the flow gives them, and "Restart" restarts the field.
void LanternRun::screenFlow() {
  auto* start = node<KXNodeUIStart>(KXNodeUIStart::kClassName, "Start", m_screens.loading, Art{0, 0});
  auto* menu = node<KXNodeUI>(KXNodeUI::kClassName, "Main Menu", m_screens.mainMenu, Art{250, 0});
  auto* characters = node<KXNodeUI>(KXNodeUI::kClassName, "Characters", m_screens.characters, Art{500, 150});
  auto* game = node<KXNodeScene>(KXNodeScene::kClassName, "Lantern Run", m_screens.field, Art{750, 0});
  auto* hud = node<KXNodeUI>(KXNodeUI::kClassName, "HUD", m_screens.hud, Art{1000, 0});
  auto* pause = node<KXNodeUI>(KXNodeUI::kClassName, "Pause", m_screens.pause, Art{1250, 150});
  auto* over = node<KXNodeUI>(KXNodeUI::kClassName, "Game Over", m_screens.gameOver, Art{1250, -150});

  lead(*start, "Load", *menu);
  lead(*menu, "Play", *game);
  lead(*menu, "Characters", *characters);
  lead(*characters, "Play", *game);
  lead(*game, "UI", *hud);
  // "Pause" is the pause button's name; "Game Over" the name of the HUD's game-over observer.
  lead(*hud, "Pause", *pause);
  lead(*hud, "Game Over", *over);
  lead(*pause, "Resume", *hud);
}

}  // namespace docgen
