#include "tools/docgen/LanternRun.h"

#include <cstdio>
#include <utility>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAccelerometer.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/KXModelObjectButtonControl.h"
#include "model/catalogue/KXModelObjectButtonFacebook.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/catalogue/KXModelObjectButtonUrl.h"
#include "model/catalogue/KXModelObjectCharacterSelector.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/KXModelObjectManipulator.h"
#include "model/catalogue/KXModelObjectSwipeControl.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "tools/docgen/DocumentBuilder.h"
#include "tools/docgen/GameAssets.h"

namespace docgen {

namespace {

// Key codes of the document's key table: characters by their upper-case code, named keys from
// 0x01000000 on.
constexpr int kSpaceKey = 0x20;
constexpr int kFKey = 0x46;
constexpr int kEscapeKey = 0x01000000;
constexpr int kDownKey = 0x01000015;

// Button model classes.
const char* const kButton = KXModelObjectButton::kClassName;
const char* const kSoundButton = KXModelObjectButtonSoundControl::kClassName;
const char* const kUnlockButton = KXModelObjectButtonCharacterUnlock::kClassName;
const char* const kControlButton = KXModelObjectButtonControl::kClassName;
const char* const kSwitchButton = KXModelObjectButtonSwitch::kClassName;
const char* const kLockButton = KXModelObjectLockButton::kClassName;

// Action keys of the window-mode buttons; the menu builder looks them up by key.
const char* const kFullscreen = "kFullscreen";
const char* const kWindowed = "kWindowed";
const char* const kExit = "kExitButton";

const char* const kMainMenuKey = "KXPScreenMainMenu";

// Coins asked for the bridge's level-select button and for the removal of ads.
constexpr float kBridgePrice = 150;
constexpr float kNoAdsPrice = 300;
// A run that has come this far (points along the way, the distance score) sees the dawn.
constexpr float kDawnDistance = 25000;

}  // namespace

LanternRun::LanternRun(DocumentBuilder& builder, const GameAssets& assets)
    : m_builder(builder), m_assets(assets), m_place(builder, assets) {}

void LanternRun::build() {
  generalSettings();
  animations();
  characters();
  obstacles();
  powerups();
  m_screens.loading = loadingScreen();
  m_screens.mainMenu = mainMenu();
  m_screens.characters = characterScreen();
  m_screens.hud = hud();
  m_screens.pause = pauseOverlay();
  m_screens.gameOver = gameOverOverlay();
  m_screens.field = gameField();
  // After the field, so that the screens made before keep their ids.
  m_screens.restStop = restStopOverlay();
  m_screens.dawn = dawnOverlay();
  linkLevelSelect();
  linkResume();
  screenFlow();
  // Kept by the editor as its id counter; the player only writes it back.
  DocumentBuilder::setEntryKeys(*m_settings, {{"lastIdNumber", std::to_string(m_builder.idCounter())}});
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
  animation("particle_star", true);
  animation("particle_spark", true);
  // The puff at a sliding runner's feet.
  animation("particle_dust", true, Art{-20, -40}, "slide_dust");
  // The still pictures the assets show.
  for (const char* picture : {"ground_middle", "platform_middle", "crate", "spikes", "character_icon_ember",
                              "character_icon_ember_locked", "character_icon_ember_selected", "character_icon_frost",
                              "character_icon_frost_locked", "character_icon_frost_selected", "button_wide", "lock"}) {
    animation(picture, true);
  }
}

KXModelAnimation* LanternRun::animationOf(const std::string& picture) const {
  const auto found = m_animations.find(picture);
  if (found == m_animations.end()) fail("no animation of the picture %s", picture.c_str());
  return found->second;
}

void LanternRun::animation(const std::string& picture, bool looped, Art offset, const std::string& name) {
  const std::string& key = name.empty() ? picture : name;
  KXModelSpriteContainer* container = m_assets.container(picture);
  auto* animation = m_builder.make<KXModelAnimation>(KXModelAnimation::kClassName, IdRange::kAnimations, key);
  auto* image = m_builder.make<KXModelObjectImage>(KXModelObjectImage::kClassName, IdRange::kObjects, picture);
  image->setPosition(cc::CCPoint(offset.x, offset.y));
  Placement::transformChanged(*image);
  image->imageAttribute()->setSpriteContainer(container);
  animation->addChild(image);
  animation->setLooped(looped);
  animation->setDuration(static_cast<float>(container->spriteCount()) / 30.0f);
  m_animations[key] = animation;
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
  DocumentBuilder::setSound(*loading, "Music", m_assets.sound("music"));
  scenery(loading);
  Placement::fadeIn(*m_place.image(loading, "Title", "title", Art{640, 480}), 0.6f);
  m_place.text(loading, "Loading Caption", "LOADING", "small", Art{640, 262});
  m_place.image(loading, "Loading Frame", "loading_frame", Art{640, 210}, 1.05f);
  m_place.loadingBar(loading, Art{640, 210}, 1);
  m_place.loadingCounter(loading, "medium", kAlignRight, Art{652, 150});
  m_place.text(loading, "Percent Sign", "%", "medium", Art{672, 150});
  return loading;
}

KXModelObjectLockButton* LanternRun::levelSelect(KXModelScreen* menu, const std::string& name,
                                                 const std::string& caption, Art at) {
  auto* button = static_cast<KXModelObjectLockButton*>(m_place.button(
      menu, {name, "button_wide", at, KXModelObjectButton::kNoAction, caption, kLockButton, "", -1, ""}));
  DocumentBuilder::attribute<KXPAttributeSprite>(*button, "Locked Image")
      .setSpriteContainer(m_assets.container("lock"));
  DocumentBuilder::attribute<KXPAttributeSprite>(*button, "Locked Image Selected")
      .setSpriteContainer(m_assets.container("lock"));
  // Pressed while open, it picks its section; the run then starts there.
  DocumentBuilder::setEnum(*button, "Destination", KXModelObjectLockButton::kSceneDestination);
  return button;
}

KXModelScreen* LanternRun::mainMenu() {
  // Overlays of the game field that have no music of their own play the music of the screen with
  // this key.
  KXModelScreen* menu = screen("Main Menu", kMainMenuKey);
  DocumentBuilder::setSound(*menu, "Music", m_assets.sound("music"));
  scenery(menu);
  Placement::slideIn(*m_place.image(menu, "Title", "title", Art{640, 545}), Art{0, 300}, 0.7f);

  const ButtonSpec buttons[] = {
      {"Play", "button_wide", Art{640, 330}, KXModelObjectButton::kNoAction, "PLAY", kButton, "", kSpaceKey, ""},
      {"Characters", "button_characters", Art{430, 190}, KXModelObjectButton::kNoAction, "", kButton, "", -1, ""},
      {"Sound", "button_sound_on", Art{570, 190}, "kMuteSoundEffects", "", kSoundButton, "", -1, "button_sound_off"},
      {"Music", "button_music_on", Art{710, 190}, "kMuteBackgroundMusic", "", kSoundButton, "", -1, "button_music_off"},
      // The two share a place: the screen shows the one that switches away from the current mode.
      {"Full Screen", "button_fullscreen", Art{850, 190}, kFullscreen, "", kButton, "", -1, ""},
      {"Windowed", "button_fullscreen", Art{850, 190}, kWindowed, "", kButton, "", -1, ""},
      {"Exit", "button_exit", Art{1210, 650}, kExit, "", kButton, "", kEscapeKey, ""},
  };
  for (const ButtonSpec& button : buttons) m_place.button(menu, button);

  // Level select. The hollow opens after a run that ended past the meadow and closes again each time
  // it is used, until a run started there ends; the bridge is bought with coins (or opened by a run
  // started in the hollow) and starts the run at once when bought.
  m_hollowButton = levelSelect(menu, "Gloom Hollow", "HOLLOW", Art{1090, 230});
  DocumentBuilder::setEnum(*m_hollowButton, "Unlock", KXModelObjectLockButton::kDefaultUnlock);
  DocumentBuilder::setBool(*m_hollowButton, "Auto Lock", true);
  m_bridgeButton = levelSelect(menu, "Moth Bridge", "BRIDGE", Art{1090, 330});
  DocumentBuilder::setEnum(*m_bridgeButton, "Unlock", KXModelObjectLockButton::kInGameCurrency);
  DocumentBuilder::setFloat(*m_bridgeButton, "Price", kBridgePrice);
  DocumentBuilder::setBool(*m_bridgeButton, "Auto Follow", true);
  KXModelObjectImage* bridgeCoin = m_place.image(menu, "Bridge Price Coin", "coin", Art{1020, 390}, 0.6f, 11);
  Placement::stickWith(
      *m_place.text(menu, "Bridge Price", std::to_string(static_cast<int>(kBridgePrice)), "small", Art{1064, 392}, 11),
      *bridgeCoin);

  // A switch in the lamp by the title: it clicks on and off. Nothing on a menu listens to the
  // actions a switch posts, and on the game field every action-button press would also make the
  // runner slide (see the README).
  m_place.button(menu, {"Lamp", "lamp_post", Art{930, 560}, "kInputControllerActionButton", "", kSwitchButton, "", -1,
                        "lamp_post"});

  // The studio's pages.
  auto* site = static_cast<KXModelObjectButtonUrl*>(
      m_place.button(menu, {"Website", "button_wide", Art{190, 330}, KXModelObjectButton::kNoAction, "MORE GAMES",
                            KXModelObjectButtonUrl::kClassName, "", -1, ""}));
  DocumentBuilder::setString(*site, "URL", "https://lantern-run.example/");
  auto* page = static_cast<KXModelObjectButtonFacebook*>(
      m_place.button(menu, {"Community", "button_wide", Art{190, 230}, KXModelObjectButton::kNoAction, "COMMUNITY",
                            KXModelObjectButtonFacebook::kClassName, "", -1, ""}));
  DocumentBuilder::setString(*page, "Facebook URL", "https://social.example/lanternrun");
  DocumentBuilder::setString(*page, "Facebook ID", "lanternrun");

  m_place.text(menu, "Best Caption", "BEST", "small", Art{640, 95});
  m_place.score(menu, "Best Distance", "kGlobal", "kScoreDistance", "kScoreBest", "medium", kAlignCenter, Art{640, 60});
  KXModelObjectImage* coin = m_place.image(menu, "Coin", "coin", Art{1110, 50}, 0.8f);
  Placement::stickWith(*m_place.score(menu, "Total Coins", "kGlobal", "kScoreCoins", "kScoreTotal", "medium",
                                      kAlignLeft, Art{1140, 50}),
                       *coin);
  return menu;
}

// Ember is free; Frost is unlocked with 500 coins. The selector shows both with their icons and
// names; shields are bought here for coins.
KXModelScreen* LanternRun::characterScreen() {
  KXModelScreen* characters = screen("Characters", "");
  scenery(characters);
  Placement::fadeIn(*m_place.image(characters, "Panel", "panel_large", Art{640, 380}), 0.3f);
  m_place.text(characters, "Title", "CHARACTERS", "large", Art{640, 640}, 1);

  auto* selector = m_place.placed<KXModelObjectCharacterSelector>(
      characters, KXModelObjectCharacterSelector::kClassName, "Character Selector", Art{640, 420}, 3.0f, 1);
  // Scaled 3 the selector's touch area is 300 points square; the icons stand 200 points apart.
  selector->setScale(cc::CCPoint(3.0f, 2.0f));
  Placement::transformChanged(*selector);
  DocumentBuilder::setBool(*selector, "Label Visibility", true);
  DocumentBuilder::setFloat(*selector, "Label Vertical Spacing", 80);
  DocumentBuilder::setEnum(*selector, "Label Name", std::to_string(m_assets.font("small")->id()));
  DocumentBuilder::setFloat(*selector, "Spread", 200);
  DocumentBuilder::attribute<KXPAttributeAnimation>(*selector, "Unlock Button")
      .setAnimation(animationOf("button_wide"));
  DocumentBuilder::attribute<KXPAttributeAnimation>(*selector, "Unlock Suggestion").setAnimation(animationOf("lock"));
  DocumentBuilder::setSound(*selector, "Unlock Yes", m_assets.sound("powerup"));
  DocumentBuilder::setSound(*selector, "Unlock No", m_assets.sound("hurt"));

  KXModelObjectImage* frostCoin = m_place.image(characters, "Frost Price Coin", "coin", Art{712, 298}, 0.6f, 1);
  Placement::stickWith(*m_place.text(characters, "Frost Price", "500", "small", Art{756, 300}, 1), *frostCoin);

  const ButtonSpec buttons[] = {
      {"Back", "button_back", Art{90, 650}, KXModelObjectButton::kBackButton, "", kButton, "", kEscapeKey, ""},
      // Any locked character the coins pay for.
      {"Lucky Unlock", "button_wide", Art{440, 220}, "kUnlockCharacter", "LUCKY", kControlButton, "", -1, ""},
      {"Play", "button_play", Art{1180, 80}, KXModelObjectButton::kNoAction, "", kButton, "", kSpaceKey, ""},
  };
  for (const ButtonSpec& button : buttons) m_place.button(characters, button);
  KXModelObjectButton* unlockFrost =
      m_place.button(characters, {"Unlock Frost", "button_wide", Art{740, 220}, KXModelObjectButton::kNoAction,
                                  "UNLOCK", kUnlockButton, "", -1, ""});
  DocumentBuilder::setEnum(*unlockFrost, "Character", std::to_string(m_assetModels.frost->id()));

  // Three shields for 100 coins, kept for the HUD's shield button.
  m_place.image(characters, "Shield Offer", "powerup_shield", Art{1060, 420}, 1.0f, 1);
  auto* shields = static_cast<KXModelObjectButtonPurchase*>(m_place.button(
      characters, {"Buy Shields", "button_wide", Art{1060, 320}, std::to_string(m_assetModels.shield->id()), "3 x 100",
                   KXModelObjectButtonPurchase::kClassName, "", -1, ""}));
  DocumentBuilder::setEnum(*shields, "Type", KXModelObjectButtonPurchase::kPurchasePowerup);
  DocumentBuilder::setEnum(*shields, "Purchase Method", KXModelObjectButtonPurchase::kInGameCurrency);
  DocumentBuilder::setFloat(*shields, "Quantity", 3);
  DocumentBuilder::setFloat(*shields, "Price", 100);
  DocumentBuilder::setSound(*shields, "Purchase Complete", m_assets.sound("powerup"));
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
  m_place.button(hud, {"Pause", "button_pause", Art{1210, 660}, KXModelObjectButton::kPauseButton, "", kButton, "",
                       kEscapeKey, ""});

  // Touch controls: the jump button, a swipe anywhere (up jumps), the slide button (held down, the
  // runner slides; the down arrow presses it), the shields bought on the character screen and the
  // star that shows once a run nears its best.
  m_place.button(hud,
                 {"Jump", "button_arrow_right", Art{1180, 90}, "kCharacterJumpButton", "", kControlButton, "", -1, ""});
  KXModelObjectButton* slide =
      m_place.button(hud, {"Slide", "button_arrow_left", Art{100, 90}, "kInputControllerActionButton", "",
                           kControlButton, "", kDownKey, ""});
  // The left arrow turned to point down.
  slide->setRotation(-90);
  Placement::transformChanged(*slide);
  auto* shield = static_cast<KXModelObjectButtonPowerup*>(
      m_place.button(hud, {"Shield", "powerup_shield", Art{1060, 90}, std::to_string(m_assetModels.shield->id()), "",
                           KXModelObjectButtonPowerup::kClassName, "", -1, "powerup_shield"}));
  DocumentBuilder::setPoint(*shield, "Label Offset", cc::CCPoint(30, -30));
  DocumentBuilder::setBool(*shield, "Unlimited Use", false);
  DocumentBuilder::setFloat(*shield, "Max Refill", 3);
  // Used up, the stock fills up to three again after five minutes.
  DocumentBuilder::setFloat(*shield, "Refill Timeout", 5);
  // As often as wanted, but only once the run has come nine tenths of the way to the best distance.
  auto* star = static_cast<KXModelObjectButtonPowerup*>(
      m_place.button(hud, {"Star", "particle_star", Art{940, 90}, std::to_string(m_assetModels.star->id()), "",
                           KXModelObjectButtonPowerup::kClassName, "", -1, "particle_star", 2.0f}));
  DocumentBuilder::setBool(*star, "Unlimited Use", true);
  DocumentBuilder::setFloat(*star, "Visibility Threshold", 90);

  auto* swipe = m_place.placed<KXModelObjectSwipeControl>(hud, KXModelObjectSwipeControl::kClassName, "Swipe",
                                                          Art{640, 360}, 1.0f, -1);
  // Scale times 100 points: the swipe area covers the frame.
  swipe->setScale(cc::CCPoint(11.36f, 6.4f));
  Placement::transformChanged(*swipe);
  // Dragging in the lower left corner steers the runner faster or slower.
  auto* steer = m_place.placed<KXModelObjectManipulator>(hud, KXModelObjectManipulator::kClassName, "Steer",
                                                         Art{260, 120}, 1.5f, 1);
  DocumentBuilder::setEnum(*steer, "Control Style", "kControlStyleRelative");
  DocumentBuilder::setFloat(*steer, "Sensitivity", 0.8f);
  // Tilting leans the runners by their lean forces (see the README).
  auto* tilt = m_place.placed<KXModelObjectAccelerometer>(hud, KXModelObjectAccelerometer::kClassName, "Tilt",
                                                          Art{640, 360}, 1.0f, 0);
  DocumentBuilder::setEnum(*tilt, "Control Type", KXModelObjectAccelerometer::kControlTypeRotate);
  DocumentBuilder::setFloat(*tilt, "Sensitivity", 0.5f);

  // The screen flow's links from the HUD bear the observers' names.
  auto* gameOver = m_place.placed<KXModelObjectEventObserver>(hud, KXModelObjectEventObserver::kClassName, "Game Over",
                                                              Art{640, 360}, 1.0f, 0);
  DocumentBuilder::setEnum(*gameOver, "Event Type", KXModelObjectEventObserver::kGameOver);
  DocumentBuilder::setBool(*gameOver, "Pause Current World", true);
  auto* dawn = m_place.placed<KXModelObjectEventObserver>(hud, KXModelObjectEventObserver::kClassName, "Dawn",
                                                          Art{640, 360}, 1.0f, 0);
  DocumentBuilder::setEnum(*dawn, "Event Type", "kScoreSessionDistance");
  DocumentBuilder::setFloat(*dawn, "Limit Number", kDawnDistance);
  DocumentBuilder::setBool(*dawn, "Pause Current World", true);
  return hud;
}

KXModelScreen* LanternRun::pauseOverlay() {
  KXModelScreen* pause = screen("Pause", "");
  Placement::fadeIn(*m_place.image(pause, "Panel", "panel_small", Art{640, 360}), 0.2f);
  m_place.text(pause, "Title", "PAUSED", "large", Art{640, 430}, 1);
  // "Resume" goes back to the HUD of the running field (linkResume).
  const ButtonSpec buttons[] = {
      {"Resume", "button_play", Art{530, 320}, KXModelObjectButton::kBackToButton, "", kButton, "", kEscapeKey, ""},
      {"Restart", "button_restart", Art{640, 320}, KXModelObjectButton::kRestartButton, "", kButton, "", -1, ""},
      {"Menu", "button_menu", Art{750, 320}, KXModelObjectButton::kBackToButton, "", kButton, kMainMenuKey, -1, ""},
  };
  for (const ButtonSpec& button : buttons) {
    KXModelObjectButton* made = m_place.button(pause, button);
    if (button.name == "Resume") m_resume = made;
  }
  return pause;
}

// The bench in the hollow leads here, the field paused. Only the first rest ever shows it: from then
// on the observer sends the runner on at once.
KXModelScreen* LanternRun::restStopOverlay() {
  KXModelScreen* rest = screen("Rest Stop", "");
  Placement::fadeIn(*m_place.image(rest, "Panel", "panel_large", Art{640, 360}), 0.2f);
  m_place.text(rest, "Title", "REST STOP", "large", Art{640, 470}, 1);
  m_place.text(rest, "Slide Hint", "HOLD DOWN TO SLIDE UNDER SPARKS", "small", Art{640, 400}, 1);
  m_place.text(rest, "Star Hint", "NEAR YOUR BEST, PRESS THE STAR", "small", Art{640, 360}, 1);
  m_place.button(
      rest, {"Go On", "button_play", Art{640, 270}, KXModelObjectButton::kNoAction, "", kButton, "", kSpaceKey, ""});
  auto* redirect = m_place.placed<KXModelObjectEventObserver>(rest, KXModelObjectEventObserver::kClassName, "Go On",
                                                              Art{640, 360}, 1.0f, 0);
  DocumentBuilder::setEnum(*redirect, "Event Type", KXModelObjectEventObserver::kSecondPlay);
  DocumentBuilder::setFloat(*redirect, "Plays Before Redirect", 1);
  // The link leads back to the HUD, which resumes the field.
  DocumentBuilder::setBool(*redirect, "Pause Current World", false);
  return rest;
}

// A run that has come far enough ends at dawn: the field stays paused behind this overlay.
KXModelScreen* LanternRun::dawnOverlay() {
  KXModelScreen* dawn = screen("Dawn", "");
  Placement::fadeIn(*m_place.image(dawn, "Panel", "panel_large", Art{640, 360}), 0.6f);
  m_place.text(dawn, "Title", "DAWN", "large", Art{640, 500}, 1);
  m_place.text(dawn, "Subtitle", "YOU RAN THROUGH THE NIGHT", "small", Art{640, 445}, 1);
  m_place.text(dawn, "Distance Caption", "DISTANCE", "small", Art{520, 400}, 1);
  m_place.score(dawn, "Distance", "kCurrentWorld", "kScoreDistance", "kScoreCurrent", "medium", kAlignCenter,
                Art{520, 360}, 1);
  m_place.text(dawn, "Coins Caption", "COINS", "small", Art{760, 400}, 1);
  m_place.score(dawn, "Coins", "kCurrentWorld", "kScoreCoins", "kScoreCurrent", "medium", kAlignCenter, Art{760, 360},
                1);
  const ButtonSpec buttons[] = {
      {"Restart", "button_restart", Art{560, 230}, KXModelObjectButton::kRestartButton, "", kButton, "", kSpaceKey, ""},
      {"Menu", "button_menu", Art{720, 230}, KXModelObjectButton::kBackToButton, "", kButton, kMainMenuKey, -1, ""},
  };
  for (const ButtonSpec& button : buttons) m_place.button(dawn, button);
  return dawn;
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
      {"Restart", "button_restart", Art{560, 200}, KXModelObjectButton::kRestartButton, "", kButton, "", kSpaceKey, ""},
      {"Menu", "button_menu", Art{720, 200}, KXModelObjectButton::kBackToButton, "", kButton, kMainMenuKey, -1, ""},
      // From the lit lantern, when the run got that far (else from the start).
      {"From Checkpoint", "button_wide", Art{460, 110}, "kRestartCheckpointButton", "CHECKPOINT", kButton, "", -1, ""},
  };
  for (const ButtonSpec& button : buttons) m_place.button(over, button);

  // Every third game over (the second, the fifth, ...) offers to remove the ads for coins.
  auto* noAds = static_cast<KXModelObjectButtonPurchase*>(
      m_place.button(over, {"No Ads", "button_wide", Art{820, 110}, KXModelObjectButton::kNoAction, "NO ADS 300",
                            KXModelObjectButtonPurchase::kClassName, "", -1, ""}));
  DocumentBuilder::setEnum(*noAds, "Type", KXModelObjectButtonPurchase::kPurchaseRemoveAds);
  DocumentBuilder::setEnum(*noAds, "Purchase Method", KXModelObjectButtonPurchase::kInGameCurrency);
  DocumentBuilder::setFloat(*noAds, "Price", kNoAdsPrice);
  // Paid with coins, the removal happens at once.
  DocumentBuilder::setBool(*noAds, "Buy And Use", true);
  DocumentBuilder::setFloat(*noAds, "Interval", 3);
  DocumentBuilder::setSound(*noAds, "Purchase Complete", m_assets.sound("powerup"));

  // The level-select button of the section after the one the run started from opens, and the one it
  // started from opens again.
  for (const auto& [name, which] :
       {std::pair<const char*, const char*>{"Open The Next Section", KXModelObjectUnlocker::kUnlockNext},
        {"Open This Section Again", KXModelObjectUnlocker::kUnlockCurrent}}) {
    auto* unlocker =
        m_place.placed<KXModelObjectUnlocker>(over, KXModelObjectUnlocker::kClassName, name, Art{640, 360});
    DocumentBuilder::setEnum(*unlocker, "Unlock Type", KXModelObjectUnlocker::kButtonUnlock);
    DocumentBuilder::setEnum(*unlocker, "Object", which);
  }
  return over;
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

// Start -> Main Menu -> (Characters ->) Lantern Run with the HUD -> Pause, Dawn or Game Over, and
// the rest stop from the field. The overlays swap in over the running field; their "Menu" buttons go
// back to the main menu through the back-to lists the flow gives them, "Restart" restarts the field,
// the pause overlay's "Resume" goes back to the HUD.
void LanternRun::screenFlow() {
  auto* start = node<KXNodeUIStart>(KXNodeUIStart::kClassName, "Start", m_screens.loading, Art{0, 0});
  auto* menu = node<KXNodeUI>(KXNodeUI::kClassName, "Main Menu", m_screens.mainMenu, Art{250, 0});
  auto* characters = node<KXNodeUI>(KXNodeUI::kClassName, "Characters", m_screens.characters, Art{500, 150});
  auto* game = node<KXNodeScene>(KXNodeScene::kClassName, "Lantern Run", m_screens.field, Art{750, 0});
  auto* hud = node<KXNodeUI>(KXNodeUI::kClassName, "HUD", m_screens.hud, Art{1000, 0});
  auto* pause = node<KXNodeUI>(KXNodeUI::kClassName, "Pause", m_screens.pause, Art{1250, 150});
  auto* rest = node<KXNodeUI>(KXNodeUI::kClassName, "Rest Stop", m_screens.restStop, Art{1000, 300});
  auto* dawn = node<KXNodeUI>(KXNodeUI::kClassName, "Dawn", m_screens.dawn, Art{1250, 0});
  auto* over = node<KXNodeUI>(KXNodeUI::kClassName, "Game Over", m_screens.gameOver, Art{1250, -150});

  lead(*start, "Load", *menu);
  lead(*menu, "Play", *game);
  lead(*menu, "Characters", *characters);
  lead(*characters, "Play", *game);
  // The level-select buttons.
  lead(*menu, "Gloom Hollow", *game);
  lead(*menu, "Moth Bridge", *game);
  lead(*game, "UI", *hud);
  // "Pause" is the pause button's name; "Game Over" and "Dawn" the names of the HUD's observers.
  lead(*hud, "Pause", *pause);
  lead(*hud, "Game Over", *over);
  lead(*hud, "Dawn", *dawn);
  // The hollow's bench, a screen jump of the field; "Go On" is both the button's and the observer's.
  lead(*game, "Rest Stop", *rest);
  lead(*rest, "Go On", *hud);
}

void LanternRun::linkLevelSelect() {
  for (KXModelObjectLockButton* button : {m_hollowButton, m_bridgeButton}) {
    DocumentBuilder::setEnum(*button, "World", std::to_string(m_screens.field->id()));
  }
  DocumentBuilder::setEnum(*m_hollowButton, "Scene", std::to_string(m_hollow->id()));
  DocumentBuilder::setEnum(*m_bridgeButton, "Scene", std::to_string(m_bridge->id()));
}

// The HUD is reached from the field twice, through its "UI" link and back from the rest stop, so its
// back-to list holds two entries and the world to go back to is named: this field.
void LanternRun::linkResume() {
  DocumentBuilder::setEnum(*m_resume, "Back To", m_screens.hud->key());
  DocumentBuilder::setEnum(*m_resume, "Back To World", m_screens.field->key());
}

}  // namespace docgen
